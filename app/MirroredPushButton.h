#pragma once

#include <QPushButton>

// A push button whose label reads in the button's own layout direction. QPushButton lays its
// label out in the application's direction, so in a right-to-left dialog of a left-to-right
// application "چھانٹیں   >>" would show its arrows on the wrong side.
class MirroredPushButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
