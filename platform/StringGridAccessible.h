#pragma once
// What a screen reader sees of a string grid: a table with its header row and column, each
// cell's text, the current cell and the selection. Made on demand by Qt's accessibility.
class QWidget;

// Makes grids known to Qt's accessibility, once per program.
void InstallStringGridAccessibility();
// Tells an assistive technology listening that the grid's current cell or selection moved.
void NotifyGridFocus(QWidget* Grid, int Col, int Row);
void NotifyGridSelection(QWidget* Grid);
