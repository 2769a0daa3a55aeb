#pragma once
// The station's own store card ("cartão próprio"): the till does not authorise such a payment
// itself. It hands the outside transaction program (VOVEV.EXE in the program folder) a request
// file, waits for it to end, reads its answer file, keeps the approved receipt per terminal
// (<terminal>_COMPOPCARTTER.LAST in the data folder) and prints it when the coupon closes or on
// a reprint. Active only with the outside-system integration of type 1 and an own-card payment
// form description.
#include "common/valor.h"
#include "partners/exports/exportacao_terceiros.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// What the own card takes from INTEGRACAO_TERCEIROS.INI (data folder): the integration's switch
// and type, the business unit and the own-card payment form's description.
struct IntegracaoCartaoProprio {
    bool ativa = false;
    int16_t tipo = 0;
    int16_t unidadeNegocio = 0;
    QString descricaoCartaoProprio;
    bool ligada() const { return ativa && tipo == 1 && !descricaoCartaoProprio.isEmpty(); }
};
// Read by the outside-system export's settings reader (exportacao_terceiros.h), the file's one
// reader, which fills integracaoCartaoProprio() at start.
IntegracaoCartaoProprio IntegracaoCartaoProprioDe(const TfrmExportacaoDeDadosSistemaTerceiro::Configuracao& c);
IntegracaoCartaoProprio LeiaIntegracaoCartaoProprio(const QStringList& linhas);
IntegracaoCartaoProprio& integracaoCartaoProprio();

// The own-card parameters file of the data folder (IP=, PORTA=, VENCIMENTO=).
inline constexpr const char* ArquivoParametrosCartaoProprio = "CARTAO_PROPRIO.INI";
inline constexpr const char* ProgramaCartaoProprio = "VOVEV.EXE";
// The check parameters of the request file's save, shared with the transaction program.
inline constexpr int ControleCartaoProprio1 = 61, ControleCartaoProprio2 = 58;

// A payment line of the screen as the own card reads and writes it.
struct LinhaCartaoProprio {
    QString forma;        // the payment-form text of the line
    Valor valor;
    QString vencimento;   // the due date kept for the line ("DD/MM/YYYY")
};

// The transaction for the lines whose form text, trimmed, equals the own-card description. True
// when there is nothing to do or it was approved (the lines then take the due date); false after
// the message when it failed or was refused (the lines keep their dates).
bool ExecuteTransacaoCartaoProprio(std::array<LinhaCartaoProprio, 4>& linhas, int32_t numeroCupom);
// Prints the receipt of the coupon's own-card transaction (all copies), or with 0 the last
// receipt's first copy under "*** REIMPRESSAO ***". Always true.
bool ReimprimaComprovanteCartaoProprio(int32_t numeroCupom);
// The lines it would print (what ReimprimaComprovanteCartaoProprio sends to the printer).
QStringList LinhasComprovanteCartaoProprio(int32_t numeroCupom, int colunas);
// The last receipt file of this terminal.
QString ArquivoUltimoComprovanteCartaoProprio();

// Where the program runs the transaction program (tests install their own): its exit code or a
// negative ExecuteEAguarde result.
using ExecucaoCartaoProprio = std::function<int(const QString& programa, const QStringList& argumentos)>;
void instaleExecucaoCartaoProprio(ExecucaoCartaoProprio execucao);
