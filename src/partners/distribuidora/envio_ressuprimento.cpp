// The resupply posting's exchange with the helper program and the reading of its reply.
#include "partners/distribuidora/ressuprimento.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "partners/exchange/troca_auxiliar.h"

using partners::UsuarioAuxiliar;

bool RessuprimentoPetrobras_Envie(const QString& acao, const QString& json, const QString& token, QStringList& lista) {
    const QString pasta = frmMain().PastaPrograma;
    QStringList config;
    CarregueConfigINI(config);
    partners::RequisicaoAuxiliar pedido;
    pedido.arquivoResposta = partners::ArquivoRespostaExclusivo(pasta, QStringLiteral("RessuprimentoBR.LOG"));
    pedido.url = EnderecoRessuprimento(config) + QString::fromLatin1(CaminhoRessuprimento) + acao;
    pedido.parametros = json;
    pedido.tokenPortador = token;
    const auto falha = [&lista](const QString& m) {
        lista.clear();
        lista << m;
        return false;
    };
    const partners::ResultadoAuxiliar envio = partners::EnvieRequisicaoPEMUNET(UsuarioAuxiliar::Reabastecimento, pedido);
    if (!envio.ok) return falha(QStringLiteral("Falha ao enviar requisição para o servidor da PETROBRÁS!\r\r") + envio.mensagem);
    const partners::ArquivosParceiro arquivos = partners::ArquivosDoParceiro(UsuarioAuxiliar::Reabastecimento);
    const partners::RetornoParceiro retorno =
        partners::LeiaRetornoParceiro(arquivos, pedido.arquivoResposta, QStringLiteral(" Action: ") + acao);
    const bool lido = !retorno.texto.trimmed().isEmpty() && !retorno.texto.startsWith(QLatin1String("<html>"));
    if (!retorno.ok && !lido) return falha(retorno.mensagem);
    QStringList resultados;
    if (LeiaResultadosRessuprimento(retorno.texto, resultados)) {
        lista.clear();
        lista << resultados;
        return true;
    }
    GraveArquivoTexto(caminho(pasta, arquivos.erro), retorno.texto);
    return falha(QStringLiteral("Não foi possível detectar o código do retorno do servidor da Petrobras. Verifique o "
                                "retorno obtido no arquivo") +
                 pasta + arquivos.erro);
}
