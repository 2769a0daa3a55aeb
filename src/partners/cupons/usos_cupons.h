#pragma once
// The uses of fueling coupons sent to their services (Zumpy's "use", the discount coupon's
// "validacodigo"), noted in CUPONS_PARCEIROS_<terminal>.PND of the PDV folder before they are sent: a service
// may act and lose its answer, or the till stop while it waits. Neither service drops a use sent
// twice, so a noted use is never sent again before the service is asked, by its check call, what
// it holds; and the next start settles every use left noted: a coupon the service holds used gives
// its fueling the coupon's owner, one it holds free is forgotten, and the operator is told.
#include "common/valor.h"
#include "partners/cupons/requisicao_cupons.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

inline constexpr const char* ServicoUsoZumpy = "ZUMPY";
inline constexpr const char* ServicoUsoCupomDesconto = "LOOUPS";

struct UsoCupomParceiro {
    QString servico;  // ServicoUsoZumpy or ServicoUsoCupomDesconto
    QString codigo;   // the coupon
    int32_t abastecimento = 0;
    QString rotulo;  // the nozzle, for the messages
    // The owner the use gives the fueling.
    QString tipoOwner;
    int32_t clienteCod = 0;
    Valor ppl;
    int32_t formaPgCodPemu = 0;
    // The service's check call, which tells without any effect whether it holds the coupon used.
    QString acaoConsulta, corpoConsulta;
};

QString ArquivoUsosCupons();
// Writes (or rewrites) the use's line, synced; false when it could not, or when the note is there
// and cannot be read (nothing is written over it then).
bool AnoteUsoCupom(const UsoCupomParceiro& uso);
// The noted use of that coupon of that service.
bool UsoCupomAnotado(const QString& servico, const QString& codigo);
bool EsquecaUsoCupom(const QString& servico, const QString& codigo);
// Every noted use; false when the note is there but cannot be read.
bool UsosCuponsAnotados(QList<UsoCupomParceiro>& usos);

using RequisicaoCupomParceiro = std::function<RespostaCupom(const QString& acao, const QString& parametros)>;
// The service's own request of the use.
RequisicaoCupomParceiro RequisicaoDoUso(const UsoCupomParceiro& uso);

enum class SituacaoUsoCupom {
    Livre,       // the service takes the coupon: the use was not made
    Usado,       // the service refuses it as used: the use sent was made
    SemResposta  // not known (no answer, or one that could not be read)
};
// Asks the service by its check call; mensagem gets the service's answer or the failure.
SituacaoUsoCupom ConsulteUsoCupom(const UsoCupomParceiro& uso, const RequisicaoCupomParceiro& requisicao,
                                  QString& mensagem);

// The start's settling of the uses left noted, each told to the operator; true when none is left.
bool AcerteUsosCuponsDeixados();
