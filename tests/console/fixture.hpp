// A fresh emulated PC per test, with an error stop that throws instead of ending the process.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "pctext/emulator.hpp"
#include "pctext/pctext.hpp"

struct Stopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline void throwingStop(const char* message) {
    throw Stopped(message);
}

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pctext::emulator::powerCycle();
        previous = pctext::setStopHandler(&throwingStop);
    }
    void TearDown() override { pctext::setStopHandler(previous); }

  private:
    pctext::StopHandler previous = nullptr;
};

// The message of the error stop that `f` raises, or "" when it runs through.
template <typename F> std::string stopOf(F&& f) {
    try {
        f();
    } catch (const Stopped& s) {
        return s.what();
    }
    return "";
}
