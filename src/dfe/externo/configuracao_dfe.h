#pragma once
// Reading the configuration text the callers hand the document library and the transmitter
// (lines "key=value"): keys compared without regard to case, values as written.
#include <QString>

QString ValorConfiguracaoDFe(const QString& configuracao, const QString& chave);

// The station (program) folder the library works for: the running program's state when set,
// otherwise the current folder (the transmitter is started inside the station's folder).
QString PastaEstacaoDFe();

// The official schema folder of layout 4.00, copied beside the programs at build time
// ("xsd/nfe-4.00"); a test program finds the copy beside `pdv` in its build tree. Empty when
// none holds nfe_v4.00.xsd.
QString PastaEsquemasDFe();
