/* The installer wizard of wizard.cpp, in C through pctext.h: a welcome box, a menu of install
 * types, a check list of components, a form (host name, user, masked password, a port of 1-65535),
 * the licence in a text view, a last yes/no and a gauge over a pretend install. Escape goes back
 * a step; Escape on the welcome box leaves.
 *
 *   wizard_c          in a terminal
 *   PCTEXT_DISPLAY=emulated PCTEXT_KEYS='{Enter}{Enter}{Enter}{Tab}ada{F10}...' wizard_c
 *                     headless, from a key script
 *
 * What was chosen goes to standard output at the end (the password only as its length). */
#include <stdio.h>
#include <string.h>

#include "pctext/pctext.h"

static const char* const licence =
    "PRETEND SOFTWARE LICENCE\n"
    "\n"
    "You may install this pretend software on as many pretend machines as you like. It comes "
    "with no warranty of any kind: it installs nothing, and it does that very well.\n"
    "\n"
    "Press Enter to accept the licence, or Escape to go back.";

static const char* const types[] = {"Standard", "Minimal", "Full"};
static const char* const components[] = {"Documentation", "Examples", "Development headers",
                                         "Fonts"};

enum step { WELCOME, TYPE, COMPONENTS, SETTINGS, LICENCE, CONFIRM, INSTALL, DONE, LEFT };

int main(void) {
    int type = 0;
    int marks[4] = {1, 0, 1, 1};
    char host[PCTEXT_FIELD_CAPACITY(30)] = "pc1";
    char user[PCTEXT_FIELD_CAPACITY(20)] = "";
    char password[PCTEXT_FIELD_CAPACITY(20)] = "";
    char port[PCTEXT_FIELD_CAPACITY(5)] = "22";
    pctext_FormField fields[] = {
        {"Host name", host, sizeof host, 30, 0,
         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.", 1, 0, 0},
        {"User", user, sizeof user, 20, 0, NULL, 1, 0, 0},
        {"Password", password, sizeof password, 20, 1, NULL, 0, 0, 0},
        {"Port", port, sizeof port, 5, 0, "0123456789", 1, 1, 65535},
    };
    enum step step = WELCOME;
    while (step != DONE && step != LEFT) {
        int r;
        char question[160];
        switch (step) {
        case WELCOME: {
            const char* text = "Welcome to the pretend installer.\n\nIt asks a few questions, then "
                               "installs nothing. Escape goes back a step.";
            r = pctext_messageBox(text, strlen(text), "Welcome", 7, "Next\nQuit", 9, 0);
            step = r == 0 ? TYPE : LEFT;
            break;
        }
        case TYPE:
            r = pctext_menu("Install type", 12, "&Standard\n&Minimal\n&Full", 24, (size_t)type);
            if (r >= 0) type = r;
            step = r >= 0 ? COMPONENTS : WELCOME;
            break;
        case COMPONENTS:
            r = pctext_checkList(
                "Components", "&Documentation\n&Examples\nDevelopment &headers\n&Fonts", marks, 4);
            step = r == 0 ? SETTINGS : TYPE;
            break;
        case SETTINGS:
            r = pctext_form("Settings", fields, 4);
            step = r == 0 ? LICENCE : COMPONENTS;
            break;
        case LICENCE:
            r = pctext_textView("Licence", licence, strlen(licence));
            step = r == 0 ? CONFIRM : SETTINGS;
            break;
        case CONFIRM:
            snprintf(question, sizeof question, "Install the %s set on %s now?", types[type], host);
            r = pctext_yesNo(question, "Ready", 0);
            step = r == 0 ? INSTALL : LICENCE;
            break;
        case INSTALL: {
            pctext_Gauge* gauge = pctext_gaugeOpen("Installing", "Preparing", 0);
            for (int percent = 0; percent <= 100; percent += 10) {
                const int i = percent / 10 % 4;
                char text[40];
                snprintf(text, sizeof text, "%s%s", marks[i] ? "Copying " : "Checking the disk",
                         marks[i] ? components[i] : "");
                pctext_gaugeSetText(gauge, text);
                pctext_gaugeSet(gauge, percent);
                const int16_t ticks = 2; /* the pretend work */
                pctext_TICKWAIT(&ticks);
            }
            pctext_gaugeClose(gauge);
            step = DONE;
            break;
        }
        case DONE:
        case LEFT:
            break;
        }
    }
    if (step == LEFT) {
        pctext_release(); /* the terminal's own screen back, for standard output */
        puts("left");
        return 1;
    }
    pctext_messageBox("Installed.", 10, "Done", 4, "", 0, 0);
    pctext_release();
    printf("type: %s\ncomponents:", types[type]);
    const char* separator = " ";
    for (int i = 0; i < 4; ++i)
        if (marks[i]) {
            printf("%s%s", separator, components[i]);
            separator = ", ";
        }
    printf("\nhost: %s\nuser: %s\npassword: %zu characters\nport: %s\n", host, user,
           strlen(password), port);
    return 0;
}
