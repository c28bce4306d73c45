#ifndef MW_HANGWITHMESSAGE_PF_H
#define MW_HANGWITHMESSAGE_PF_H

namespace mw {

// Device half of the loops that hold the frame to show a developer a message (the
// message screen and the assertion handler): they read input without the host's frame.
class HangWithMessage_pf {
public:
    // Lets the device's input reach the input service before a poll. The desktop window
    // hands keys and the mouse over only when its events are pumped, which the host does
    // once per frame; the tablet's services and the headless backend need nothing.
    static void PumpDeviceEvents();
};

} // namespace mw

#endif
