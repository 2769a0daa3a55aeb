#pragma once
// The file commands the till exchanges with the pump-automation module: a request K.ASK (first
// written as K.TTT) in the module's request folder, beside it K.DIR naming this till's
// response folder, and the module's answer K.RET, K.OK or K.ERR in that folder. Each command
// waits for its answer, keeping the event loop running, up to the reply time.
#include "common/valor.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct ConfigComandosAutomacao {
    QString PastaRequisicao;  // the module's "AUTOMACAO/REQ/"
    QString PastaResposta;    // this till's "AUTOMACAO/RESP/"
    int TempoResposta = 30;   // seconds
};
// The folders from the state (the module's folder and the program's); the reply time 30 s.
ConfigComandosAutomacao& configComandosAutomacao();

// What ADD_DIR's answer tells.
struct IdentidadeAutomacao {
    QString VersaoModulo;
    int TipoAutomacao = 0;
    bool EncerranteDigitavel = false;
    QString BicosEncerranteDigitavel;
    bool IdentificacaoFrentista = false;
    Valor DiferencaRelogio;  // seconds, the till's clock minus the module's
};
IdentidadeAutomacao& identidadeAutomacao();

// The request key: the name, "-", today's day number in 7 digits, the seconds of the day in 7
// digits and the tick count.
QString GerarIdentificadorUnico(const QString& nome);

bool Qevo_AddDir(QString& versao);
bool Qevo_ModuloAtivo();
bool Qevo_AbastecimentoAll(bool mostrarStatus);
bool Qevo_GetEncerrante(int32_t bico, bool mostrarMensagens, QString& encerrante);
bool Qevo_GetEncerranteSemPendencias(int32_t bico, bool mostrarMensagens, QString& encerrante);
bool Qevo_SetPreco(int32_t bico, int nivel, Valor preco);
void Qevo_Shutdown();
void Qevo_EnvieInformacoesEstoque(const QStringList& linhas);

// One fueling of the module's ABASTECIMENTO_ALL list (92-byte records).
struct AbastecimentoRET {
    int32_t Codigo = 0;
    bool Baixado = false;
    QString Hexa;
    Valor Ppl, Volume, Valor_;
    int Dia = 0;
    QString Hora;
    QString Data;  // "DD/MM/YYYY": the day in this month, or in the previous one when it is still to come
};
// The file "ABASTECIMENTO_ALL-" + machine name + ".RET" of the response folder; false when it
// cannot be read. A short last record is left out, and so is one whose volume, amount or price
// is negative (with a line in the system log).
bool LeiaAbastecimentosRET(std::vector<AbastecimentoRET>& lista, const QDate& hoje);
QString ArquivoAbastecimentoAll();
