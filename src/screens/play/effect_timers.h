#pragma once
// The play screen's short-lived objects: the stimulus tile and the OK and NG marks, each
// shown until its timer passes its lifetime (scaled time, so the stop panel holds them too).
// The layout draws the list, a row per object in the order they appeared.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace nb {

// Fires on the first frame on which its summed time is strictly greater than its lifetime.
struct LifetimeTimer {
    explicit LifetimeTimer(float seconds) : lifetime(seconds) {}
    // One frame of dt; true once the lifetime has passed.
    bool advance(float dt) {
        elapsed += dt;
        return elapsed > lifetime;
    }
    float elapsed = 0;
    float lifetime;
};

inline constexpr float kTileLifetime = 1.0f;
inline constexpr float kOkMarkLifetime = 0.5f;
inline constexpr float kNgMarkLifetime = 0.3f;

class EffectList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the play screen's model makes its list")
public:
    enum Role { KindRole = Qt::UserRole + 1, PictureRole, CellXRole, CellYRole };
    // The kinds, as the objects' names: "tile", "okMark", "ngMark".
    void add(const QString& kind, const QString& image, float x, float y, float lifetime);
    // One frame, run before this frame makes any: those past their lifetime go.
    void advance(float dt);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Effect {
        QString kind, image;
        float x, y;  // canvas units from the grid's centre, y up
        LifetimeTimer timer;
    };
    std::vector<Effect> shown_;
};

}  // namespace nb
