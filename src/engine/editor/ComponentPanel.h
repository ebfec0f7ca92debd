#pragma once
// What every component's editor panel shares: its header with the remove
// button, and keeping a removed component alive until the editor frame ends
// (the panel that removed it is still running, and the walk over the
// object's components holds its pointer).
#include <memory>
#include <span>

class IComp;

// A separator, `text` verbatim, and on the same line a button `removeLabel`.
// True when the button was clicked.
bool PanelHeader(const char* text, const char* removeLabel);

// A button on the current line (after a tree node's label, say). True when
// clicked.
bool RemoveButton(const char* removeLabel);

// A tree node `node` holding one button per label; the index of the button
// clicked, or -1.
int ChoiceNode(const char* node, std::span<const char* const> labels);

// Takes `component` off its owner; it is freed by FreeRemovedComponents.
// Nothing for an unattached component.
void TakeOffOwner(IComp& component);

// The usual remove button's work: the undo record, Shutdown, then off its
// owner (alive until FreeRemovedComponents).
void RemoveRecordedAndShutDown(IComp& component);

// A separator and the tree node `node` with the button `removeLabel` on its
// line; the button does RemoveRecordedAndShutDown. True while the node is
// open and the component stayed: the caller draws the rest and pops the node.
bool BeginComponentNode(IComp& component, const char* node, const char* removeLabel);

// Holds `component` until FreeRemovedComponents.
void KeepUntilFrameEnd(std::unique_ptr<IComp> component);

// Frees what the panels removed during this editor frame; the editor frame
// calls it last.
void FreeRemovedComponents();
