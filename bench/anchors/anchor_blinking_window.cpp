// The bare anchor of the idle cost: a Qt Quick window, the game's size, with one text
// blinking by a QML animation (a pulse about as long as the game's blink).
#include <QGuiApplication>
#include <QQuickView>

#include "anchor_support.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const anchor::Options o = anchor::parse(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl("qrc:/anchors/BlinkingWindow.qml"));
    view.resize(540, 960);
    anchor::report(&view, o);
    view.show();
    return app.exec();
}
