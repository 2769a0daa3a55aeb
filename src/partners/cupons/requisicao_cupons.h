#pragma once
// The requests of the fueling-coupon services (Zumpy's exchange coupons and the discount coupons)
// through the helper program, and the common reading of their replies.
#include "partners/json_parceiros.h"

#include <QString>
#include <QStringList>

struct RespostaCupom {
    bool ok = false;
    QString mensagem;  // the failure text to show
    bool doServico = false;  // the service's own refusal (shown as it is, never wrapped)
    int codigoServico = 0;   // the discount service's CODE of a refusal
    NoJSON raiz;       // the reply, on ok
};

// CONFIG.INI "Parceiros - Configuracoes": "URL Zumpy" (the service's base address) and
// "URL Cupom Desconto"; without a trailing "/".
QString EnderecoZumpy(const QStringList& configIni);
QString EnderecoCupomDesconto(const QStringList& configIni);
// The discount service's account ("user:password"): CUPOM_DESCONTO.KEY in the data folder, readable
// by its owner only; empty when missing or readable by others.
QString ContaCupomDesconto();
inline constexpr const char* ArquivoContaCupomDesconto = "CUPOM_DESCONTO.KEY";

// A form-encoded body: each value percent-encoded, the pairs joined by "&".
QString CorpoFormulario(const QStringList& nomes, const QStringList& valores);

// One call with the reply read (CODE "200" is a success; a refusal gives the service's MESSAGE).
RespostaCupom RequisicaoZumpy(const QString& acao, const QString& parametros);
// One call (CODE 10 or 11 a success; 12 to 17 the till's texts; others the MESSAGE).
RespostaCupom RequisicaoCupomDesconto(const QString& acao, const QString& parametros);

// The reading of a reply's text, each service's rule (the exchange's own failures are the callers').
RespostaCupom LeiaRespostaZumpy(const QString& texto);
RespostaCupom LeiaRespostaCupomDesconto(const QString& texto);
