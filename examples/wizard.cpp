// An installer wizard on the widget layer: a welcome box, a menu of install types, a check list
// of components, a form (host name, user, masked password, a port of 1-65535), the licence in a
// text view with Accept and Decline, a last yes/no and a gauge over a pretend install, on a
// backdrop whose status line tells the step. Escape goes back a step; Escape on the welcome box
// leaves.
//
//   wizard            in a terminal, on its keyboard
//   PCTEXT_DISPLAY=emulated PCTEXT_KEYS='{Enter}{Enter}{Enter}{Tab}ada{F10}...'
//   PCTEXT_SCREENSHOT=last.png wizard
//                     headless, from a key script, with a picture of the last screen
//
// What was chosen goes to standard output at the end (the password only as its length).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pctext/display.hpp"
#include "pctext/pctext.hpp"
#include "pctext/ui.hpp"

namespace {

using namespace pctext;

const char* const licence =
    "PRETEND SOFTWARE LICENCE\n"
    "\n"
    "You may install this pretend software on as many pretend machines as you like. It comes "
    "with no warranty of any kind: it installs nothing, and it does that very well.\n"
    "\n"
    "Accept it to go on; Decline or Escape goes back.";

const std::vector<std::string> types = {"Standard", "Minimal", "Full"};
const std::vector<std::string> components = {"Documentation", "Examples", "Development headers",
                                             "Fonts"};

std::optional<ui::Refusal> required(const std::string& value) {
    if (value.empty()) return "Please fill this in";
    return std::nullopt;
}

struct Choices {
    std::size_t type = 0;
    std::vector<bool> components = {true, false, true, true};
    std::vector<std::string> settings = {"pc1", "", "", "22"};
};

enum class Step { Welcome, Type, Components, Settings, Licence, Confirm, Install, Done, Left };

Step welcome() {
    const auto b = ui::MessageBox{.text = "Welcome to the pretend installer.\n\nIt asks a few "
                                          "questions, then installs nothing. Escape goes back a "
                                          "step.",
                                  .title = "Welcome",
                                  .buttons = {"Next", "Quit"}}
                       .run();
    return b == 0 ? Step::Type : Step::Left;
}

Step installType(Choices& c) {
    std::vector<ui::MenuItem> items;
    for (const std::string& t : types) items.push_back({t, t[0]});
    const auto chosen = ui::Menu{.items = items,
                                 .title = "Install type",
                                 .help = "Enter choose  Esc back",
                                 .defaultItem = c.type}
                            .run();
    if (!chosen) return Step::Welcome;
    c.type = *chosen;
    return Step::Components;
}

Step pickComponents(Choices& c) {
    std::vector<ui::MenuItem> items;
    for (const std::string& t : components) items.push_back({t, t[0]});
    const auto marks = ui::CheckList{.items = items,
                                     .marks = c.components,
                                     .title = "Components",
                                     .help = "Space mark  Enter next  Esc back"}
                           .run();
    if (!marks) return Step::Type;
    c.components = *marks;
    return Step::Settings;
}

Step settings(Choices& c) {
    const std::string hostChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";
    const auto r =
        ui::Form{.fields = {{"Host name",
                             {.maxLength = 30, .allowed = hostChars, .text = c.settings[0]},
                             required},
                            {"User", {.maxLength = 20, .text = c.settings[1]}, required},
                            {"Password", {.maxLength = 20, .masked = true, .text = c.settings[2]}},
                            // Digits only, refused outside the range with the form's message;
                            // F8 empties it for a fresh try.
                            {"Port",
                             {.maxLength = 5, .text = c.settings[3]},
                             {},
                             ui::Range{.minimum = 1, .maximum = 65535}}},
                 .title = "Settings"}
            .run();
    c.settings = r.values;
    return r.ended == ui::Form::Ended::Accepted ? Step::Licence : Step::Components;
}

Step showLicence() {
    const auto b = ui::TextView{.text = licence,
                                .title = "Licence",
                                .help = "PgDn more",
                                .rect = ui::centred(14, 60),
                                .buttons = {"Accept", "Decline"}}
                       .runPressed();
    return b == 0 ? Step::Confirm : Step::Settings;
}

Step confirm(const Choices& c) {
    const auto b = ui::MessageBox{.text = "Install the " + types[c.type] + " set on " +
                                          c.settings[0] + " now?",
                                  .title = "Ready",
                                  .buttons = ui::labels(ui::Buttons::YesNo)}
                       .run();
    return b == 0 ? Step::Install : Step::Licence;
}

Step install(const Choices& c) {
    ui::Gauge g({.title = "Installing", .text = "Preparing"});
    for (int percent = 0; percent <= 100; percent += 10) {
        const std::size_t i = static_cast<std::size_t>(percent / 10) % components.size();
        g.setText(c.components[i] ? "Copying " + components[i] : "Checking the disk");
        g.set(percent);
        TICKWAIT(2); // the pretend work
    }
    return Step::Done;
}

// The status line of each step, on the backdrop.
const char* statusOf(Step step) {
    switch (step) {
    case Step::Welcome:
        return "Welcome";
    case Step::Type:
        return "Step 1 of 5: the install type";
    case Step::Components:
        return "Step 2 of 5: the components";
    case Step::Settings:
        return "Step 3 of 5: the settings";
    case Step::Licence:
        return "Step 4 of 5: the licence";
    case Step::Confirm:
        return "Step 5 of 5: ready to install";
    default:
        return "Installing";
    }
}

} // namespace

int main() {
    Choices c;
    Step step = Step::Welcome;
    ui::drawBackdrop({.title = "Pretend installer 1.0", .status = statusOf(step)});
    // The status line keeps to the last row the terminal shows as it is resized.
    display::onResize([&step](display::Size) { ui::setStatus(statusOf(step)); });
    while (step != Step::Done && step != Step::Left) {
        ui::setStatus(statusOf(step));
        switch (step) {
        case Step::Welcome:
            step = welcome();
            break;
        case Step::Type:
            step = installType(c);
            break;
        case Step::Components:
            step = pickComponents(c);
            break;
        case Step::Settings:
            step = settings(c);
            break;
        case Step::Licence:
            step = showLicence();
            break;
        case Step::Confirm:
            step = confirm(c);
            break;
        case Step::Install:
            step = install(c);
            break;
        case Step::Done:
        case Step::Left:
            break;
        }
    }
    if (step == Step::Left) {
        display::release();
        std::puts("left");
        return 1;
    }
    (void)ui::messageBox("Installed.", ui::Buttons::Ok, "Done");
    display::release(); // the terminal's own screen back, for what follows on standard output
    std::string marked;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (c.components[i]) marked += (marked.empty() ? "" : ", ") + components[i];
    std::printf("type: %s\ncomponents: %s\nhost: %s\nuser: %s\npassword: %zu characters\n"
                "port: %s\n",
                types[c.type].c_str(), marked.c_str(), c.settings[0].c_str(), c.settings[1].c_str(),
                c.settings[2].size(), c.settings[3].c_str());
    return 0;
}
