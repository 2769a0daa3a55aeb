#include "server/pdvserver/gatilho_fila.h"

#include <QTcpServer>

GatilhoFilaEmissao::GatilhoFilaEmissao(QObject* pai) : QObject(pai) {}
GatilhoFilaEmissao::~GatilhoFilaEmissao() = default;

bool GatilhoFilaEmissao::AbraPortaTCPFilaEmissao(int) { return false; }
bool GatilhoFilaEmissao::ativo() const { return servidor_ && servidor_->isListening(); }
