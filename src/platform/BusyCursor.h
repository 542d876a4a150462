#pragma once

// Shows the wait cursor for as long as it lives, and puts the cursor back however the work ends
// (also when a statement throws). release() puts it back early, before a message is shown.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void release();

private:
    bool m_on = true;
};
