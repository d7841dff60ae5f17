// A fresh emulated PC per test, stops that throw pctext::Stopped, and the screen as the user saw
// it at the last key wait.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pctext/console.hpp"
#include "pctext/emulator.hpp"
#include "pctext/ui.hpp"

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = pctext::throwOnStop(true);
        fresh();
    }
    // The emulated PC as at program start, watched at every key wait.
    void fresh() {
        pctext::emulator::powerCycle();
        waits = 0;
        screens.clear();
        pctext::emulator::onKeyWait([this] {
            seen = pctext::emulator::screenText();
            screens.push_back(seen);
            seenCells.clear();
            for (int r = 1; r <= 25; ++r)
                for (int c = 1; c <= 80; ++c) seenCells.push_back(pctext::emulator::cell(r, c));
            cursorShown = pctext::console::cursorVisible();
            ++waits;
        });
    }
    void TearDown() override {
        pctext::emulator::onKeyWait({});
        pctext::throwOnStop(previous);
    }

    static void keys(const char* names) {
        pctext::emulator::scriptKeys(pctext::emulator::parseKeys(names));
    }
    // Row `r` (1-25) of the screen seen at the last key wait, without trailing blanks.
    std::string seenRow(int r) const { return trimmed(line(seen, r)); }
    // The attribute of a cell at the last key wait.
    std::uint8_t seenAttr(int r, int c) const {
        return static_cast<std::uint8_t>(
            seenCells.at(static_cast<std::size_t>((r - 1) * 80 + c - 1)) >> 8);
    }
    // Row `r` of the screen seen at key wait `k` (from 0).
    std::string screenRow(std::size_t k, int r) const { return trimmed(line(screens.at(k), r)); }
    static std::string row(int r) { return trimmed(pctext::emulator::rowText(r)); }
    static std::uint8_t attrAt(int r, int c) {
        return static_cast<std::uint8_t>(pctext::emulator::cell(r, c) >> 8);
    }

    // `text` from column `column` on, as a row of the screen shows it.
    static std::string at(int column, const std::string& text) {
        return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
    }

    std::string seen;
    std::vector<std::string> screens; // at every key wait, in order
    std::vector<std::uint16_t> seenCells;
    bool cursorShown = false;
    int waits = 0;

  private:
    static std::string line(const std::string& screen, int r) {
        std::size_t start = 0;
        for (int i = 1; i < r; ++i) start = screen.find('\n', start) + 1;
        return screen.substr(start, screen.find('\n', start) - start);
    }
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    bool previous = false;
};
