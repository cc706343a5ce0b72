#pragma once
// The three fixed texts the windows show: before a join, before a split, and the instructions.
// Lines are separated by CR LF; no text ends with one. Every instance holds equal texts.

#include <string>

class clsMessage {
public:
    clsMessage();

    std::string msgJoin;
    std::string msgSplit;
    std::string msgInstructions;
};
