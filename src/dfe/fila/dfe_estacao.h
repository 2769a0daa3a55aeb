#pragma once
// The station's side of the document queue: the spooler's state as the station reads it, the
// insert of a request row, the issue and cancellation requests of a stored coupon, and the small
// readers of the sale and of the cancellation of the last coupon. A station only writes new rows;
// the spooler, the transmitter program and the unconfirmed-issue recovery change them later.
#include "common/valor.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

// A spooler's row of DFE_SPOOLERS_ALIVE; the defaults are what a station works with when there
// is none (normal emission, nothing pending).
struct EstadoSpoolerDFe {
    int tipoEmissao = 1;
    QDateTime entradaContingencia;  // invalid: none
    QString satVersaoLayout, satMensagemEstado;
    int satEstadoOperacao = 0, satMarca = 0, satQdePendente = 0;
    QString satNumeroSerie;
    int serieNFCe = 0;
    int qdeTimeOut = 0, qdeContingencia = 0;
    QString justificativaContingencia;
    int tempoUltimoAtendimento = 0;
};

// Reads the spooler's row into `estado` (left at its defaults when there is none); false when
// the row is missing or cannot be read (logged). Nothing else.
bool DFe_LeiaSpoolerAlive(const QString& spooler, EstadoSpoolerDFe& estado);
// The same, then the sale screen's document panel refreshed and the station's equipment serial
// number taken from the SAT serial or, in NFC-e mode, the NFC-e series.
bool DFe_Estacao_StatusSpooler(const QString& spooler, EstadoSpoolerDFe& estado);

// The spooler's state as the sale screen's document panel takes it.
struct StatusSpoolerDFe;
StatusSpoolerDFe DFe_StatusDoPainel(const QString& spooler, const EstadoSpoolerDFe& estado);
// The sale screen's document panel refreshed from the till's own spooler row; nothing when the
// row cannot be read.
void DFe_AtualizePainelEstacao();

// Queues a request row (status `status`); the new document ID, 0 when nothing was queued (the
// PDV server could not be told, the unconfirmed-issue mark could not be written, or the insert
// failed). `ambiente` is the environment kind (0 production, 1 homologation).
int32_t DFe_Insert(int32_t cupom, int tipo, int32_t serie, const QString& pedido, int tpEmis, int ambiente,
                   const QDateTime& solicitacao, const QString& estacao, const QString& spooler, int status);

// The XML of an NF-e or NFC-e for a stored coupon, by the builders of the document kinds, which
// another part of the program installs. The builder puts the document's access key (44 digits)
// into `chave`; a non-empty `erro` means no document.
struct PedidoXMLDFe {
    int tipo = 0, tpEmis = 1;
    QString justificativa;
    QDateTime entradaContingencia;
    int32_t cupom = 0, serie = 0;
    int indicadorPresenca = 1;
    QString linhaAdicional;
    bool usarLinhaAdicional = false;
    // An NF-e issued at the till for the sale on its screen: the document's CFOP (0: each
    // product's) and nature of the operation, and the recipient the operator named, as the
    // request text of the sale's NF-e gives it (lines joined by CR: name, CPF or CNPJ, state
    // registration ("0" exempt), street, number, complement, district, city's IBGE code, city,
    // UF, CEP); empty: the sale's registered customer.
    int32_t cfop = 0;
    QString naturezaOperacao, destinatario;
};
class GeradorXMLDFe {
public:
    virtual ~GeradorXMLDFe() = default;
    virtual bool GereXML(const PedidoXMLDFe& pedido, QString& xml, QString& chave, QString& erro) = 0;
};
// nullptr puts back the stand-in, which answers that no builder is installed.
void instaleGeradorXMLDFe(GeradorXMLDFe* gerador);
void DFe_GereXMLDocumento(const PedidoXMLDFe& pedido, QString& chave, QString& erro, QString& xml);

// The number placeholders the spooler fills in: the check digit element, the number and every
// occurrence of the provisional key.
QString DFe_MarqueNumeracaoPendente(const QString& xml, const QString& chaveProvisoria);

// The SAT document's XML of a stored coupon (the SAT area installs it); without it a SAT
// request queues an empty text.
using GeradorXMLSAT = std::function<QString(int32_t cupom, const QString& versaoLayout)>;
void instaleGeradorXMLSAT(GeradorXMLSAT gerador);

// The station's issue request for a stored coupon; the document ID, 0 on failure.
int32_t DFe_Estacao_Requisicao(const QString& spooler, int32_t cupom, bool contingencia,
                               const QString& justificativa);
// The same for the NF-e the till issues for the sale on its screen, whatever the station's
// document kind: `nfe` gives its series, CFOP, nature and recipient.
int32_t DFe_Estacao_RequisicaoNFe(const QString& spooler, int32_t cupom, const PedidoXMLDFe& nfe);
// Queues the cancellation of an issued document; its ID, 0 when refused or failed (the operator
// is told why).
int32_t DFe_Estacao_RequisicaoCancelamento(int32_t id, const QString& justificativa);
// The SAT cancellation XML of an issued SAT document (the SAT area installs it).
using GeradorCancelamentoSAT = std::function<QString(const QString& xmlRetorno)>;
void instaleGeradorCancelamentoSAT(GeradorCancelamentoSAT gerador);
bool geradorXMLDFeInstalado();
bool geradorXMLSATInstalado();
bool geradorCancelamentoSATInstalado();

bool DFe_EmitidoEmContingencia(int32_t id);
// The coupon's latest issued document of this station's spooler; 0 when none.
int32_t DFe_RetorneIDAutorizadoDoCupom(int32_t cupom);

// This computer's name, upper case without accents, as the station names itself in its rows.
QString DFe_NomeEstacao();
// The server's date and time; the local clock when they cannot be read.
QDateTime DFe_DataHoraServidor();
