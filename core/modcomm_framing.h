#pragma once

#include <QByteArray>

// How the link cuts a controller's reply out of what arrives: the text form (whole lines up to
// the end line) and the exact form (bytes up to the first "ENDFILE"). Pure, so that any way the
// bytes are divided between arrivals can be tried without a controller.
namespace modComm {

// text without any CR or LF, wherever they stand.
QByteArray withoutLineBreaks(const QByteArray &text);

// What one pass over the receive buffer takes of a text reply.
struct LineTake
{
    QByteArray text; // the whole lines taken, without their CR and LF, each ended by CR LF
    qsizetype consumed = 0; // bytes taken off the front of the buffer
    bool complete = false; // the end line "ENDFILE" (or a last line ending with it) was among them
};

// Takes every whole line at the front of buffer up to the end line: a line that starts with
// "ENDFILE" ends the reply; a line that ends with it (the marker glued to the last line) ends
// it too, with every "ENDFILE" removed from the line. What follows the end line is not taken.
LineTake takeReplyLines(const QByteArray &buffer);

// The bytes of a reply as the controller sent them, up to the first "ENDFILE", also when the
// marker arrives divided between two arrivals.
class ReplyBytes
{
public:
    // Adds what arrived; true once the marker has come. Nothing more is taken after that.
    bool add(const QByteArray &chunk);
    bool complete() const { return m_complete; }
    // The reply's bytes so far (before the marker).
    const QByteArray &received() const { return m_received; }
    // Bytes held: the reply's and those that may be the start of the marker.
    qsizetype held() const { return m_received.size() + m_pending.size(); }
    // What came after the marker, in the arrival that held its end.
    const QByteArray &rest() const { return m_rest; }

private:
    QByteArray m_received;
    QByteArray m_pending; // up to six bytes that may be the start of the marker
    QByteArray m_rest;
    bool m_complete = false;
};

} // namespace modComm
