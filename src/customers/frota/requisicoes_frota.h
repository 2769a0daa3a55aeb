#pragma once
// The till's fleet-account requests to the back office, over the COMM channel: an associate's
// account by identification or plate, the customers a plate belongs to, a sale on account and a
// cash withdrawal. Each request is one line of þ-ended fields after the program's version, closed
// by "þ" and two check digits, sent as the request file; the answer file's first line is "*OK*"
// or the back office's refusal, shown as it came. The request and answer files never stay behind.
// While fleet accounts are off the identifications and the sale send nothing and succeed empty.
#include "common/valor.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TCOMM;

inline constexpr const char* ReqFrotaAssociado = "FROTAPDV_ASSOCBYID";
inline constexpr const char* ReqFrotaClientesPlaca = "FROTAPDV_CLIENTEsBYID";
inline constexpr const char* ReqFrotaValeCliente = "FROTAPDV_TRANS_VALECLIENTE";
inline constexpr const char* ReqFrotaSaque = "FROTAPDV_SAQUE";

// CONFIG.INI "Conta Corrente - Configuracoes" "Servidor=SIMULADOR": the simulated back office's
// book in DATA/RETAGUARDA_SIMULADA/FROTA/ answers in-process (the demonstration station).
bool ServidorFrotaSimulado();
QString PastaFrotaSimulada();

// A KEY=VALUE line's value: the first line that, trimmed, begins with the key and "=" (any
// case); empty when absent.
QString ChaveFrota(const QStringList& linhas, const QString& chave);
// Replaces the first line of the key, or adds one.
void DefinaChaveFrota(QStringList& linhas, const QString& chave, const QString& valor);
bool ChaveFrotaSim(const QStringList& linhas, const QString& chave);
// An amount of the answer, written with thousands dots and a decimal comma.
Valor ValorChaveFrota(const QStringList& linhas, const QString& chave);

// The request text: the version, each field with its "þ", the closing "þ" and the check digits
// of all before it. The identifications' last field has no "þ" of its own.
QString MonteRequisicaoFrota(const QStringList& campos, bool ultimoSemSeparador);

// What the sale on account carries from the sales screen.
struct VendaFrota {
    int32_t turno = 0;            // the shift in use
    bool telaAberta = false;
    int32_t associado = 0;        // the sales screen's associate key
    QStringList dadosFrota;       // the associate's lines as identified
    int32_t numeroDocumento = 0;
    QString placa;
    int32_t km = 0;
};

// A customer the operator chose from the plate's list.
struct ClientePlacaFrota {
    int32_t indice = 0, codigoPemu = 0;
    QString nome, documento, ie;
    QString associado;  // the identification of an associate without plate chosen next, if any
};

class RequisicoesFrota {
public:
    explicit RequisicoesFrota(TCOMM& comm, int32_t turno);

    int limiteSegundos = 20;

    // The associate's KEY=VALUE lines. A list of associates goes to the pick list and gives false,
    // with the chosen identification in escolhido.
    bool ConsulteAssociadoFrota(const QString& identificacao, QStringList& resposta, QString& recusa, bool mostreRecusa,
                                QString* escolhido = nullptr);
    // True with the answer lines when the answer is not a list; a list goes to the pick list and
    // gives false, with the choice in escolha.
    bool ConsulteClientesPorPlaca(const QString& placa, QStringList& resposta, ClientePlacaFrota* escolha = nullptr);
    bool RegistreValeClienteFrota(const VendaFrota& venda, QStringList& resposta, Valor valor);
    // The plate and odometer as the identification screen shows them.
    bool RegistreSaqueFrota(const QStringList& associado, int32_t responsavelPemu, QStringList& resposta, Valor valor,
                            const QString& placa, int32_t km);

private:
    bool envie(const char* tipo, const QString& texto, QStringList& linhas);
    static bool ligadas();

    TCOMM& comm_;
    int32_t turno_;
};
