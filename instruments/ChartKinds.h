#pragma once

// Plugs the chart and table figures into the document's figure factory.
void registerChartKinds();
