// The bare anchor of the start: a Qt Quick + Controls (Material) window the game's size,
// QGuiApplication, no Widgets; as far as a window with a label and a button goes.
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickView>

#include "anchor_support.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const anchor::Options o = anchor::parse(argc, argv);
    QQuickStyle::setStyle("Material");
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::black);
    view.setSource(QUrl("qrc:/anchors/ControlsWindow.qml"));
    view.resize(540, 960);
    anchor::report(&view, o);
    view.show();
    return app.exec();
}
