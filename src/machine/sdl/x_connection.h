#pragma once
// The window's X connection, watched directly. Waiting for input through SDL reads the X
// connection three or four times a wakeup; when nothing has touched it since SDL last read it
// dry, one poll of its socket tells the same.
struct SDL_Window;

namespace machine {

// The socket of the X connection the window is on, or -1 when it is not on X.
int XConnectionOf(SDL_Window* window);

// Waits until the socket has something to read or `ms` milliseconds pass; says whether it
// may have (an interrupted wait counts as yes: the caller then reads the events).
bool WaitForXConnection(int socket, int ms);

}  // namespace machine
