#pragma once
// The totals screen ("TotalsScene"): play time, questions and plays over every stored play,
// the average time per day played, and the way into the ranking, graph and calendar; the
// export of the play history through the screen's own save dialog: a name and a folder,
// a question before a file is replaced, then what was written or why nothing was.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/screen_model.h"

namespace nb {

class PortalSaveChooser;

class TotalsScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString totalPlayTime READ totalPlayTime NOTIFY figuresChanged)
    Q_PROPERTY(QString totalQuestions READ totalQuestions NOTIFY figuresChanged)
    Q_PROPERTY(QString playCount READ playCount NOTIFY figuresChanged)
    Q_PROPERTY(QString averagePerDay READ averagePerDay NOTIFY figuresChanged)
    // The save dialog: "" closed, "portal" while the desktop's own asks, "name" asking for
    // the file, "replace" asking before a file is written over, "saved" or "failed" telling
    // what happened.
    Q_PROPERTY(QString exportStep READ exportStep NOTIFY exportChanged)
    Q_PROPERTY(QString exportName READ exportName NOTIFY exportChanged)  // the suggested name
    Q_PROPERTY(QStringList exportFolders READ exportFolders NOTIFY exportChanged)  // as shown
    Q_PROPERTY(int exportFolderIndex READ exportFolderIndex NOTIFY exportChanged)
    Q_PROPERTY(QString exportMessage READ exportMessage NOTIFY exportChanged)
public:
    void start() override;

    Q_INVOKABLE void back();
    Q_INVOKABLE void openRanking();
    Q_INVOKABLE void openGraph();
    Q_INVOKABLE void openCalendar();
    // The save dialog's steps. Where the session has the desktop portal its dialog asks for
    // the file (over `window`), else the screen's own; Save with a name asks first when the
    // file is there; what was written, or a failure, is told in the screen's dialog.
    Q_INVOKABLE void openExport(QObject* window = nullptr);
    Q_INVOKABLE void chooseExportFolder(int index);
    Q_INVOKABLE void saveExport(const QString& name);
    Q_INVOKABLE void replaceExport();
    Q_INVOKABLE void keepExport();  // back to the name, nothing written
    Q_INVOKABLE void closeExport();

    QString exportStep() const { return exportStep_; }
    QString exportName() const { return exportName_; }
    QStringList exportFolders() const;
    int exportFolderIndex() const { return folderIndex_; }
    QString exportMessage() const { return exportMessage_; }

    QString totalPlayTime() const { return totalPlayTime_; }
    QString totalQuestions() const { return totalQuestions_; }
    QString playCount() const { return playCount_; }
    QString averagePerDay() const { return averagePerDay_; }

signals:
    void figuresChanged();
    void exportChanged();

private:
    void writeExport();
    void setStep(const QString& step);

    QString totalPlayTime_ = "00:00:00";
    QString totalQuestions_;
    QString playCount_;
    QString averagePerDay_ = "00:00:00";
    QString exportStep_;
    QString exportName_;
    std::vector<std::string> folders_;
    int folderIndex_ = 0;
    std::string target_;  // the file Save chose
    QString exportMessage_;
    PortalSaveChooser* portal_ = nullptr;
};

}  // namespace nb
