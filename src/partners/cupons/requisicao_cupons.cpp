#include "partners/cupons/requisicao_cupons.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "partners/exchange/troca_auxiliar.h"

using partners::UsuarioAuxiliar;

namespace {

const QString TenteNovamente = QStringLiteral(
    "Tente novamente! Se o problema persistir, entre em contato com a administração ou com o responsável pela "
    "informática.");


// The exchange and the reply's reading shared by both services; leia reads the reply's text.
RespostaCupom requisicao(UsuarioAuxiliar usuario, const QString& url, const QString& parametros,
                         const QString& autorizacao, const QString& nomeResposta, const QString& falhaEnvio,
                         const QString& falhaComunicacao, const QString& acao,
                         RespostaCupom (*leia)(const QString&)) {
    RespostaCupom r;
    partners::RequisicaoAuxiliar pedido;
    pedido.arquivoResposta = partners::ArquivoRespostaExclusivo(frmMain().PastaPrograma, nomeResposta);
    pedido.url = url;
    pedido.parametros = parametros;
    pedido.autorizacao = autorizacao;
    const partners::ResultadoAuxiliar envio = partners::EnvieRequisicaoPEMUNET(usuario, pedido);
    if (!envio.ok) {
        r.mensagem = falhaEnvio + envio.mensagem;
        return r;
    }
    const partners::RetornoParceiro retorno = partners::LeiaRetornoParceiro(
        partners::ArquivosDoParceiro(usuario), pedido.arquivoResposta, QStringLiteral(" Action: ") + acao);
    // A reply the exchange could not take (unreadable, blank or an error page) keeps its message;
    // the rest is read by the service's rule, members in the order the service wrote them.
    const bool lido = !retorno.texto.trimmed().isEmpty() && !retorno.texto.startsWith(QLatin1String("<html>"));
    if (retorno.ok || lido) {
        r = leia(retorno.texto);
    } else {
        r.mensagem = retorno.mensagem;
    }
    if (!r.ok && !r.doServico)
        r.mensagem = falhaComunicacao + QStringLiteral("\r\r") + r.mensagem + QStringLiteral("\r\r") + TenteNovamente;
    return r;
}

}  // namespace

RespostaCupom RequisicaoZumpy(const QString& acao, const QString& parametros) {
    QStringList config;
    CarregueConfigINI(config);
    return requisicao(UsuarioAuxiliar::Zumpy, EnderecoZumpy(config) + QStringLiteral("/zumpy2/rest/shop/coupons/") + acao,
                      parametros, QString(), QStringLiteral("ZUMPY.TXT"),
                      QStringLiteral("Falha ao enviar requisição para o servidor ZUMPY!\r\r"),
                      QStringLiteral("Falha de comunicação com servidor ZUMPY!"), acao, LeiaRespostaZumpy);
}

RespostaCupom RequisicaoCupomDesconto(const QString& acao, const QString& parametros) {
    QStringList config;
    CarregueConfigINI(config);
    return requisicao(UsuarioAuxiliar::CupomDesconto, EnderecoCupomDesconto(config) + QStringLiteral("/v1/") + acao,
                      parametros, ContaCupomDesconto(), QStringLiteral("LOOUPS.TXT"),
                      QStringLiteral("Falha ao enviar requisição para o servidor LOOUPS!\r\r"),
                      QStringLiteral("Falha de comunicação com servidor!"), acao, LeiaRespostaCupomDesconto);
}
