#pragma once

// How long the client waits on the server, on itself and on the relay, in milliseconds. The
// session holds one; the defaults are the program's own, and tests shorten them so that they
// need not wait whole seconds.
struct Timings
{
    int socketTickMs = 1000; // tmrTCP: the look at the socket
    int promptQuietMs = 1000; // tmrPrompt: learn the prompt after this quiet time
    int arrivalQuietMs = 3000; // tmrArrival: parse an unfinished arrival after this quiet time
    int parseSliceMs = 20; // a parse lets the event loop turn after this much work
    int replySlotMs = 4000; // a request waiting for a pending reply gives up after this
    int replyTimeoutMs = 5000; // tmrState: awaited replies are given up after this
    int beforeRelayMs = 550; // after stopping an earlier relay, before starting the next
    int relayStartMs = 1100; // for the relay to listen before connecting to it
    int relayEndMs = 7000; // for a relay to end by itself before it is stopped
    int boardResizeMs = 1000; // tmrResize: a board lays itself out after this quiet time
    int newGamePauseMs = 4000; // tmrNoPlay: move entry rests when a new game takes a board
};
