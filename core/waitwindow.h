#pragma once

// The wait window as the controller link sees it: callers show it before a long exchange,
// and the link closes it before it reports a failure. The main window implements it.
class WaitWindow
{
public:
    virtual ~WaitWindow() = default;
    // Closes the window; closing it when it is not shown does nothing.
    virtual void closeWait() = 0;
};
