#pragma once
// While one lives, the test and every thread it starts run on one processor only, so that a
// thread that has been handed work runs only when the others wait or their time is up: what a
// machine with one core does, and where a missing wait between threads shows at once.

#include <memory>

class OneProcessor {
public:
    OneProcessor();  // a failure to move the threads fails the test
    ~OneProcessor();
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    struct Before;  // the processors allowed until then
    std::unique_ptr<Before> m_before;
};
