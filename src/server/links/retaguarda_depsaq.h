#pragma once
// The prepaid-card screen's back office: its three requests through the COMM channel.
void InstaleRetaguardaDepSaqComm();
