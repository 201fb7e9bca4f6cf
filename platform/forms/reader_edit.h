// The edit a barcode reader types into as a keyboard: every code it reads is taken at once, and
// no key that arrives meanwhile is lost, reordered or given to another window.
#pragma once

#include <QLineEdit>
#include <functional>

class QKeyEvent;

namespace vem::forms {

//! A code ends with Enter, keypad Enter, a line feed, Tab or Backtab (without Ctrl, Alt or
//! Meta). The edit takes that key itself (no focus move, no returnPressed(), nothing for the
//! dialog) and runs the code handler at once, under the wait cursor; what the handler raises is
//! routed with the edit as sender once the cursor is back. Then, whatever the handler did, the
//! edit is emptied and focused before control goes back to the event loop.
//!
//! While the handler runs, every key press and release that the application delivers, to any
//! window (a message box the handler shows included), is kept instead of delivered: such a box
//! is answered by mouse, and the reader's keys are not lost in it. Afterwards the kept keys are
//! typed into the edit in their order, before any key still waiting in the event queue; a code
//! end among them runs the handler for that code in the same loop (no recursion), keeping the
//! keys that come during it after the ones still to be typed. Keys left when the edit is no
//! longer visible are dropped.
class ReaderEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ReaderEdit(QWidget* parent = nullptr);

    //! Runs for each code; the code is text() as typed.
    void setCodeHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    //! True while the handler of a code runs.
    bool isReading() const { return m_reading; }

    //! Whether `key` ends a code.
    static bool endsCode(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent* event) override;

private:
    void readCodes();
    void readOneCode(bool wasActive);

    std::function<void()> m_handler;
    bool m_reading = false;
};

} // namespace vem::forms
