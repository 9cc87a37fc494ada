#pragma once
// The settings screen ("SettingsScene"): four on/off switches stored at once, and the
// delete of every record behind a confirmation.

#include "platform/screen_model.h"

namespace nb {

class SettingsScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(bool soundOn READ soundOn NOTIFY switchesChanged)
    Q_PROPERTY(bool comboPopupOn READ comboPopupOn NOTIFY switchesChanged)
    Q_PROPERTY(bool okCounterOn READ okCounterOn NOTIFY switchesChanged)
    Q_PROPERTY(bool questionCounterOn READ questionCounterOn NOTIFY switchesChanged)
    Q_PROPERTY(bool deleteConfirmShown READ deleteConfirmShown NOTIFY panelsChanged)
    Q_PROPERTY(bool deletedShown READ deletedShown NOTIFY panelsChanged)
public:
    void start() override;

    Q_INVOKABLE void toggleSound();
    Q_INVOKABLE void toggleComboPopup();
    Q_INVOKABLE void toggleOkCounter();
    Q_INVOKABLE void toggleQuestionCounter();
    Q_INVOKABLE void showDeleteConfirm();
    Q_INVOKABLE void deleteAll();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void closeDeletedNotice();
    Q_INVOKABLE void back();

    bool soundOn() const { return soundOn_; }
    bool comboPopupOn() const { return comboPopupOn_; }
    bool okCounterOn() const { return okCounterOn_; }
    bool questionCounterOn() const { return questionCounterOn_; }
    bool deleteConfirmShown() const { return deleteConfirmShown_; }
    bool deletedShown() const { return deletedShown_; }

signals:
    void switchesChanged();
    void panelsChanged();

private:
    // Flips one switch of the session, stores it and returns whether it is now on.
    bool flip(bool& on, const char* key);
    void showSwitches();
    void showPanels(bool confirm, bool deleted);

    bool soundOn_ = true;
    bool comboPopupOn_ = true;
    bool okCounterOn_ = true;
    bool questionCounterOn_ = true;
    bool deleteConfirmShown_ = false;
    bool deletedShown_ = false;
};

}  // namespace nb
