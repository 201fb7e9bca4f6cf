// The read in progress of a table object: its one statement, whose rows are taken as they are
// needed (StreamedRows, on a pool connection of its own), reading on in steps, in idle time and
// to the end, giving it up, and its end told once per read (never for a read that broke or was
// given up). It never knows the cursor, the view or the signals: each row goes to the table's
// `take`, and the table says what to tell.
#pragma once

#include "platform/db/binary_rows.h"

#include <QTimer>
#include <functional>
#include <memory>

namespace vem::db {

class Connection;
class StreamedRows;

class ReadInProgress {
public:
    struct Hooks {
        //! A row arrived: the table holds it; true when it joined the view.
        std::function<bool(const BinaryRow& row)> take;
        //! The read broke (it is forgotten already): the rows held are read anew at next use.
        std::function<void()> broken;
        //! Rows joined the view or the read ended, outside a quiet step.
        std::function<void()> added;
        //! Every row of the read is held, outside a quiet step.
        std::function<void()> ended;
        //! A slice read in idle time broke (told to `broken` already).
        std::function<void()> idleBroken;
        //! A step's rows are all held, before anything is told of them: what the table asks the
        //! server about them goes here. A failure breaks the read as the step's own would.
        std::function<void()> stepped;
    };

    ReadInProgress(Connection& connection, Hooks hooks);
    //! A read still in progress is given up.
    ~ReadInProgress();
    ReadInProgress(const ReadInProgress&) = delete;
    ReadInProgress& operator=(const ReadInProgress&) = delete;

    //! Rows taken at the start of a read and at each further step; at least one.
    static void setStep(int rows);
    static int step();

    //! A new read whose first step the caller took: `read` holds the rest, null when every row
    //! came in that step (the end is then told by the quiet step that started it).
    void begin(std::unique_ptr<StreamedRows> read);
    //! True while rows of the read are still coming.
    bool active() const { return bool(m_read); }
    //! Takes up to `rows` further rows. A failure forgets the read (`broken`) and is thrown.
    void readOn(int rows);
    //! Reads every row still coming, in large steps, the user seeing that work goes on (LongRead).
    void readAll();
    //! Gives the read up: its statement is ended, the rows not taken never come, its end is not
    //! told.
    void stop();
    //! Whether the rows still coming may be read now: not while this workstation's unit of work
    //! holds its row locks (every other workstation booking those products would wait on it).
    bool mayReadOn() const;
    //! Reads on in idle time, starting a little later (the first screen painted first).
    void readWhenIdle();

    //! A step of the table's own that reads on without telling each step (`added`, `ended`): the
    //! step tells the view itself once its rows stand in place, and the end by takeUntoldEnd().
    class Quiet {
    public:
        explicit Quiet(ReadInProgress& read) : m_read(read) { ++m_read.m_quiet; }
        ~Quiet() { --m_read.m_quiet; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        ReadInProgress& m_read;
    };
    bool quiet() const { return m_quiet > 0; }
    //! Whether the read ended within a quiet step and that was not told yet; the caller tells it.
    bool takeUntoldEnd();

private:
    void readWhileIdle();

    Connection& m_connection;
    Hooks m_hooks;
    std::unique_ptr<StreamedRows> m_read;
    QTimer m_idle;
    int m_quiet = 0;
    bool m_endUntold = false;
};

} // namespace vem::db
