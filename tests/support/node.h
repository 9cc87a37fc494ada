#pragma once
// The tests' handle to one object of the shown layout, found by its objectName (the one use
// of names Qt's guidance allows). It is guarded: once the object is destroyed the handle reads
// as absent (every operation on it does nothing and every read gives a default).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/color.h"

class QObject;

namespace nb {

struct NodeRef;

class Node {
public:
    Node() = default;
    explicit Node(QObject* object);

    // tree
    bool valid() const;
    explicit operator bool() const { return valid(); }
    std::string name() const;
    Node find(const std::string& name) const;  // first descendant with that name
    Node child(int index) const;               // visual children in layout order
    int childCount() const;
    Node parent() const;

    // visibility and input
    void setActive(bool shown);  // show / hide
    bool active() const;         // shown itself (ignores hidden parents)
    bool visibleOnScreen() const;  // it and all its parents shown
    void setEnabled(bool enabled);  // a disabled object lets taps through and ignores them
    bool enabled() const;

    // text controls
    void setText(const std::string& text);
    std::string text() const;
    void setColor(Color c);  // text colour (or fill colour of a plain rectangle)
    Color color() const;

    // image controls; the image is a resource name from assets/images ("ALL_BTN")
    void setImage(const std::string& resourceName);  // throws when the resource is missing
    std::string image() const;
    void setTint(Color c);  // multiplies the picture; alpha is its opacity
    Color tint() const;
    void setImageEnabled(bool enabled);  // a disabled image control draws nothing
    bool imageEnabled() const;

    // transform: anchored position is in canvas units from the parent's centre, y up
    void setScale(float x, float y);
    std::pair<float, float> scale() const;
    void setAnchoredPosition(float x, float y);
    std::pair<float, float> anchoredPosition() const;


    // sound objects
    void playSound();                          // from its beginning
    void playClip(const std::string& clip);    // a clip once, over whatever it plays
    int playCount() const;                     // how often it was started (tests)

    // drop-down list: setting an index is a choice as a tap makes it, clamped into the
    // entries; the same index, or any index on an empty list, changes nothing.
    void clearOptions();
    void addOption(const std::string& text);
    int optionCount() const;
    std::string optionText(int index) const;
    int selectedIndex() const;
    void setSelectedIndex(int index);
    void refreshCaption();

    // one-line text input
    std::string inputText() const;
    void setInputText(const std::string& text);

    QObject* object() const;  // platform code only
    friend bool operator==(const Node& a, const Node& b) { return a.object() == b.object(); }

private:
    std::shared_ptr<NodeRef> ref_;
};

}  // namespace nb
