#pragma once
#include "editor/GenericBlock.h"

#include <memory>

class IBase;

// One element of the undo or redo stack.
struct UndoEntry
{
    IBase* target = nullptr;              // what the record acts on; null for destructions
    std::unique_ptr<GenericBlock> record; // owned
};
