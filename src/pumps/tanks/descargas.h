#pragma once
// Fuel deliveries in the server database: MONITORAMENTODESCARGA_MAIN (one row per delivery) and
// MONITORAMENTODESCARGA_BICOS (the nozzles' totalizers at its start, 0, and end, 1); the delivery
// report; the one-time move of the older record files P6169165.DAT and P6169165B.DAT. Every
// storage failure is shown and answered false.
#include "common/valor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>

struct Descarga {
    int32_t INDEXFIELD = 0;
    QString DELETED = QStringLiteral("F");
    int32_t TANQUE = 0, DATAINICIAL = 0, HORAINICIAL = 0, DATAFINAL = 0, HORAFINAL = 0;
    Valor VOLUMEINICIAL, VOLUMEFINAL, VENDASPERIODO, DESCARGA;
    QString COMBUSTIVEL;
    int32_t RESPONSAVEL = 0, RESPONSAVEL_CODIGOPEMU = 0;
    QString MOTORISTA_CPF, MOTORISTA_NOME, PLACA, CHAVE_NFE;
    Valor VOLUME_ESPERADO;
    int32_t SERIENF = 0, NUMERONF = 0, NUMERO_PEDIDO = 0, FORNECEDORES_MAIN_ID = 0;
};

// The delivery data typed on the monitoring page, written with each delivery.
struct DadosEntrega {
    QString ChaveNFe, Placa, NomeMotorista, CPFMotorista, NumeroPedido;
    int32_t Fornecedor = 0;
};

// The delivered litres rounded to the nearest thousand, an exact half to the even thousand; 0 when
// nothing was delivered.
Valor VolumeEsperadoDescarga(Valor descarga);

int32_t NovoCodigoDescarga();
bool GraveDescarga(Descarga& descarga, const DadosEntrega& dados);
bool GraveEncerranteDescarga(int32_t descarga, int32_t bico, int32_t bicoLMC, int tipo, Valor encerrante, int32_t bicoPemu);
// False only when the query fails; no row leaves INDEXFIELD 0.
bool LeiaDescarga(int32_t codigo, Descarga& descarga);

// A nozzle's totalizer for one half of a delivery (only one above 0 is written).
struct EncerranteNovo {
    int32_t bico = 0, bicoLMC = 0, bicoPemu = 0;
    Valor encerrante;
};
// Which write of a half failed; nothing of the half is stored then.
enum class FalhaGravacaoDescarga { Nenhuma, Descarga, Encerrantes };
// The start of a delivery in one transaction: the open delivery it replaces (anterior, 0 for none)
// marked deleted, the new one (which takes its code) and its initial totalizers. A till killed
// in the middle leaves the old delivery open as it was.
bool GraveInicioDescarga(int32_t anterior, Descarga& nova, const DadosEntrega& dados, const QList<EncerranteNovo>& iniciais,
                         FalhaGravacaoDescarga& falha);
// The end in one transaction: the delivery's final fields and its final totalizers.
bool GraveFinalDescarga(Descarga& descarga, const DadosEntrega& dados, const QList<EncerranteNovo>& finais,
                        FalhaGravacaoDescarga& falha);
// The writes of both halves by name ("anterior", "descarga", "encerrante", "confirmacao"), for
// the tests that kill a till at each; the program installs none.
void instalePassoDescarga(std::function<void(const char* passo)> passo);
// The newest open delivery of the tank with its initial totalizers (nozzle record index, value).
bool LeiaDescargaAberta(int32_t tanque, Descarga& descarga, QList<std::pair<int32_t, Valor>>& iniciais);
// The delivery's nozzle rows: (nozzle record index, kind, totalizer).
struct EncerranteDescarga {
    int32_t bico = 0, bicoLMC = 0, tipo = 0;
    Valor encerrante;
};
bool LeiaEncerrantesDescarga(int32_t codigo, QList<EncerranteDescarga>& lista);

// The supplier registered with this CNPJ (digits); false only when the query fails, none found
// leaves codigo 0.
bool LeiaFornecedorPorCNPJ(const QString& cnpj, int32_t& codigo, QString& nome);

// The history: the live finished deliveries, newest start first, at most 100, then ordered by
// code; each with its sales through the nozzles (a nozzle without a reading of a kind counts 0)
// and its expected volume.
struct DescargaHistorico {
    Descarga descarga;
    Valor vendas;
};
bool CarregueHistoricoDescargas(QList<DescargaHistorico>& lista);

// The report's lines at width W; empty with the refusal in erro for an open delivery.
QStringList LinhasRelatorioDescarga(int32_t codigo, int largura, QString& erro);
// Saved to RELDESC.TXT in the temporary folder and shown in the preview.
void ImprimaRelatorioDescarga(int32_t codigo);

// The older files' deliveries into the tables, once (REGS "MONITORAMENTO_DESCARGA"
// "DATA_HORA_MIGRACAO_V2"); one transaction, so either all or nothing moves.
bool MigreDescargasParaBD();
