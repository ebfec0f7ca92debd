#pragma once
// The editor's camera tools: the wheel zoom and the middle-button pan
// (Editor::PanCamera), and the two walks over the object tree that take every
// other camera along.
#include <vector>

class Camera;
class ZGameObject;

// With this frame's wheel amount beyond +-0.2: wheel up shrinks the view by
// 10%, wheel down grows it by 10%; only `camera`'s with either Ctrl key held,
// every camera's otherwise (ScaleCameraViews over the top level). A view of
// 0 stays 0; a step that would leave a non-finite size is not taken.
void WheelZoom(Camera& camera);

// Places every object of the trees below `objects` that has a "Camera"
// component, `target` excepted, at `target`'s world position. Mask spaces
// and everything below them are skipped.
void MoveCamerasTo(const std::vector<ZGameObject*>& objects, const ZGameObject& target);

// Every "Camera" of the trees below `objects`, mask spaces included:
// width and height v := v + step x 0.1 x v.
void ScaleCameraViews(const std::vector<ZGameObject*>& objects, float step);
