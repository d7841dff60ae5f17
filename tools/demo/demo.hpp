// The showcase host's program (library pctext_demo): the menu, the form, the cascaded windows and
// the message prompt, until the user quits. It only calls the public routines, so it runs on any
// display: the real terminal, the emulated PC, or a web page.
#pragma once

namespace pctext::demo {

// Runs the showcase from its menu until Quit (or Escape on the menu); the screen is left as the
// showcase last drew it.
void run();

} // namespace pctext::demo
