#pragma once

// Lets the chart tool open the new-chart dialog. Called once at start-up.
void installChartDialogs();
