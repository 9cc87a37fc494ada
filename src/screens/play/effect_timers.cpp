/*
 * Keeps the play screen's short-lived objects as a flat Qt list model: adding appends a row, and
 * advancing ages each object and drops the expired ones, with both changes announced to attached
 * views.
 */
#include "screens/play/effect_timers.h"

namespace nb {

void EffectList::add(const QString& kind, const QString& image, float x, float y, float lifetime) {
    const int row = static_cast<int>(shown_.size());
    // The row is announced before the vector grows, so its index is the old size: 0 for an empty
    // list.
    beginInsertRows({}, row, row);
    shown_.push_back(Effect{kind, image, x, y, LifetimeTimer(lifetime)});
    endInsertRows();
}

void EffectList::advance(float dt) {
    for (size_t i = 0; i < shown_.size();) {
        // Erasing moves the next object into slot i, so i steps only past survivors: if rows 0 and
        // 1 both expire, row 0 is removed twice.
        if (!shown_[i].timer.advance(dt)) {
            ++i;
            continue;
        }
        const int row = static_cast<int>(i);
        beginRemoveRows({}, row, row);
        shown_.erase(shown_.begin() + row);
        endRemoveRows();
    }
}

int EffectList::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent counts none.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant EffectList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Effect& e = shown_[static_cast<size_t>(index.row())];
    switch (role) {
        case KindRole: return e.kind;
        case PictureRole: return e.image;
        case CellXRole: return e.x;
        case CellYRole: return e.y;
        default: return {};
    }
}

QHash<int, QByteArray> EffectList::roleNames() const {
    return {{KindRole, "kind"}, {PictureRole, "picture"}, {CellXRole, "cellX"}, {CellYRole, "cellY"}};
}

}  // namespace nb
