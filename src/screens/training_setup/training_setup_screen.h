#pragma once
// The training setup screen ("TrainingSetupScene"): format, N among the released values,
// question count and speed; its start button leads to a training play, the ranking or the
// graph.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "platform/screen_model.h"

namespace nb {

class TrainingSetupScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    // The selections are indexes into the lists; -1 while a list is empty.
    Q_PROPERTY(int formatIndex READ formatIndex NOTIFY formatIndexChanged)
    Q_PROPERTY(QStringList nOptions READ nOptions NOTIFY nOptionsChanged)
    Q_PROPERTY(int nIndex READ nIndex NOTIFY nIndexChanged)
    Q_PROPERTY(QString questionCountText READ questionCountText NOTIFY questionCountTextChanged)
    Q_PROPERTY(int speedIndex READ speedIndex NOTIFY speedIndexChanged)
    // The start leads to the ranking or the graph: the button reads "Show", not "Start".
    Q_PROPERTY(bool showsStatistics READ showsStatistics NOTIFY showsStatisticsChanged)
    Q_PROPERTY(bool messageShown READ messageShown NOTIFY messageChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool nHelpShown READ nHelpShown NOTIFY nHelpShownChanged)
    // Written when the panel opens.
    Q_PROPERTY(QString nHelpTitle READ nHelpTitle NOTIFY nHelpShownChanged)
    Q_PROPERTY(QString nHelpText READ nHelpText NOTIFY nHelpShownChanged)
public:
    void start() override;

    // The player's choices in the lists.
    Q_INVOKABLE void chooseFormat(int index);
    Q_INVOKABLE void chooseN(int index);
    Q_INVOKABLE void chooseSpeed(int index);
    // The start with the question count as typed.
    Q_INVOKABLE void startWithSettings(const QString& questionCount);
    Q_INVOKABLE void closeMessage();
    Q_INVOKABLE void back();
    Q_INVOKABLE void showNHelp();
    Q_INVOKABLE void closeNHelp();

    int formatIndex() const { return formatIndex_; }
    QStringList nOptions() const { return nOptions_; }
    int nIndex() const { return nIndex_; }
    QString questionCountText() const { return questionCountText_; }
    int speedIndex() const { return speedIndex_; }
    bool showsStatistics() const { return showsStatistics_; }
    bool messageShown() const { return messageShown_; }
    QString message() const { return message_; }
    bool nHelpShown() const { return nHelpShown_; }
    QString nHelpTitle() const { return nHelpTitle_; }
    QString nHelpText() const { return nHelpText_; }

    // The entries of the format and speed lists (their texts are the layout's).
    static constexpr int kFormatCount = 2;
    static constexpr int kSpeedCount = 3;

signals:
    void formatIndexChanged();
    void nOptionsChanged();
    void nIndexChanged();
    void questionCountTextChanged();
    void speedIndexChanged();
    void showsStatisticsChanged();
    void messageChanged();
    void nHelpShownChanged();

private:
    // The format's released N values, the largest selected; its own operation, so that a
    // master file that cannot be read leaves the rest of the start to run.
    void rebuildNList();
    void fillNList();
    void selectFormat(int index);
    void selectN(int index);
    void selectSpeed(int index);
    void showQuestionCount(int32_t count);
    void showMessage(const char* source);  // an English text of the screen, shown translated

    int formatIndex_ = 0;
    QStringList nOptions_;
    int nIndex_ = -1;
    QString questionCountText_;
    int speedIndex_ = 1;
    bool showsStatistics_ = false;
    bool messageShown_ = false;
    QString message_;
    bool nHelpShown_ = false;
    QString nHelpTitle_;
    QString nHelpText_;
};

// The question-count text as a number: whole numbers only (full-width digits as typed on a
// Japanese keyboard count as digits); anything else, or a number outside 32 bits, reads as 0.
int32_t readQuestionCount(const std::string& text);

}  // namespace nb
