#include "partners/cartaoproprio/cartao_proprio.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/processos.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "printers/impfiscal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <chrono>

IntegracaoCartaoProprio IntegracaoCartaoProprioDe(const TfrmExportacaoDeDadosSistemaTerceiro::Configuracao& c) {
    IntegracaoCartaoProprio r;
    r.ativa = c.IntegracaoTerceirosAtiva;
    r.tipo = c.TipoIntegracaoTerceiros;
    r.unidadeNegocio = c.UnidadeNegocio;
    r.descricaoCartaoProprio = c.DescricaoCartaoProprio;
    return r;
}

IntegracaoCartaoProprio LeiaIntegracaoCartaoProprio(const QStringList& linhas) {
    return IntegracaoCartaoProprioDe(TfrmExportacaoDeDadosSistemaTerceiro::LeiaConfiguracao(linhas));
}

IntegracaoCartaoProprio& integracaoCartaoProprio() {
    static IntegracaoCartaoProprio i;
    return i;
}

namespace {

ExecucaoCartaoProprio& execucao() {
    static ExecucaoCartaoProprio e = [](const QString& programa, const QStringList& argumentos) {
        // The program talks to the card server while the customer waits; an hour bounds a program
        // that never ends.
        return ExecuteEAguarde(programa, argumentos, 3600 * 1000);
    };
    return e;
}

QString programa() {
    const QString naPasta = caminho(frmMain().PastaPrograma, QString::fromLatin1(ProgramaCartaoProprio));
    if (QFileInfo::exists(naPasta)) return naPasta;
    const QString aoLado = caminho(QCoreApplication::applicationDirPath(), QString::fromLatin1(ProgramaCartaoProprio));
    return QFileInfo::exists(aoLado) ? aoLado : QString();
}

}  // namespace

void instaleExecucaoCartaoProprio(ExecucaoCartaoProprio e) {
    if (e) execucao() = std::move(e);
}

QString ArquivoUltimoComprovanteCartaoProprio() {
    return caminho(frmMain().PastaDados, QString::number(frmMain().NumeroPDV) + QStringLiteral("_COMPOPCARTTER.LAST"));
}

bool ExecuteTransacaoCartaoProprio(std::array<LinhaCartaoProprio, 4>& linhas, int32_t numeroCupom) {
    const IntegracaoCartaoProprio& integracao = integracaoCartaoProprio();
    if (!integracao.ligada()) return true;
    const EstadoMain& m = frmMain();
    const QString nome = QString::number(m.NumeroPDV) + u'_' + QString::number(QDateTime::currentSecsSinceEpoch()) +
                         QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    const QString requisicao = caminho(m.PastaPrograma, nome + QStringLiteral(".TMP"));
    const QString resposta = caminho(m.PastaPrograma, nome + QStringLiteral(".RET"));
    const auto fim = [&](bool r) {
        QFile::remove(requisicao);
        QFile::remove(resposta);
        return r;
    };
    const QString parametros = QString::fromLatin1(ArquivoParametrosCartaoProprio);
    QStringList config;
    if (!CarregueArquivoTexto(caminho(m.PastaDados, parametros), config) || config.size() < 3) {
        MostreErro(QStringLiteral("Arquivo \"") + parametros + QStringLiteral("\" com parâmetros da comunicação não encontrado em \"") +
                   m.PastaDados + QStringLiteral("\"."));
        return fim(false);
    }
    QString ip, vencimento;
    int32_t porta = 0;
    for (const QString& bruta : config) {
        const QString l = UpperCaseAcentuado(bruta);
        const QString valor = l.mid(l.indexOf(u'=') + 1).trimmed();
        if (l.startsWith(QLatin1String("IP="))) ip = valor;
        else if (l.startsWith(QLatin1String("PORTA="))) porta = TextoToInteiro(valor);
        else if (l.startsWith(QLatin1String("VENCIMENTO=")) && DataValida(valor)) vencimento = valor;
    }
    if (ip.isEmpty() || porta <= 0 || vencimento.isEmpty()) {
        MostreErro(QStringLiteral("Parâmetros inválidos no arquivo \"") + parametros + QStringLiteral("\" em \"") + m.PastaDados +
                   QStringLiteral("\"."));
        return fim(false);
    }
    Valor valor;
    for (const LinhaCartaoProprio& l : linhas)
        if (l.forma.trimmed() == integracao.descricaoCartaoProprio) valor += l.valor;
    if (valor.bruto() <= 0) return fim(true);
    const QString executavel = programa();
    if (executavel.isEmpty()) {
        MostreErro(QStringLiteral("ATENÇÃO\r\rSoftware VOVEV.EXE necessário para transações com o cartão próprio NÃO encontrado em \"") +
                   m.PastaPrograma + QStringLiteral("\"!"));
        return fim(false);
    }
    const QStringList pedido{QStringLiteral("UNIDADE=") + QString::number(integracao.unidadeNegocio),
                             QStringLiteral("NOME_FANTASIA=") + m.NomeFantasia.left(59),
                             QStringLiteral("VALOR=") + ValorToTexto(valor),
                             QStringLiteral("NUMERO_CF=") + QString::number(numeroCupom),
                             QStringLiteral("NUMERO_ECF=") + QString::number(m.NumeroPDV),
                             QStringLiteral("ECF_COLUNAS=") + QString::number(m.ColunasECF),
                             QStringLiteral("IP=") + ip,
                             QStringLiteral("PORTA=") + QString::number(porta),
                             QStringLiteral("VENCIMENTO=") + vencimento};
    QStringList cifrado;
    if (!CriptografeLinhas(pedido, cifrado, 256) ||
        !SalveListaComControle(cifrado, requisicao, ControleCartaoProprio1, ControleCartaoProprio2))
        return fim(false);
    const int saida = execucao()(executavel, {requisicao});
    if (saida == ProcessoNaoIniciado) {
        MostreErro(QStringLiteral("NÃO foi possível executar \"VOVEV.EXE\" para transação em cartão próprio! Erro NÃO identificado "
                                  "no executável!"));
        return fim(false);
    }
    QStringList retorno;
    if (!CarregueArquivoTexto(resposta, retorno) || retorno.isEmpty() || (retorno.size() == 1 && retorno[0].isEmpty())) {
        MostreErro(QStringLiteral("NÃO houve resposta da aplicação para a transação em cartão próprio! Tente novamente!"));
        return fim(false);
    }
    if (retorno.first() != u"OK") {
        MostreErro(QStringLiteral("RESPOSTA DO SERVIDOR PARA A TRANSAÇÃO:\r\r") + retorno.join(u'\r'));
        return fim(false);
    }
    // The due date goes into the lines only now: a refused or failed card leaves them as they were.
    for (LinhaCartaoProprio& l : linhas)
        if (l.forma.trimmed() == integracao.descricaoCartaoProprio) l.vencimento = vencimento.left(10);
    retorno.prepend(QStringLiteral("NUMERO_CF=") + QString::number(numeroCupom));
    const QString ultimo = ArquivoUltimoComprovanteCartaoProprio();
    QFile::remove(ultimo);
    SaveFileFromStringList(ultimo, retorno);
    return fim(true);
}

QStringList LinhasComprovanteCartaoProprio(int32_t numeroCupom, int colunas) {
    if (!integracaoCartaoProprio().ligada()) return {};
    QStringList l;
    if (!CarregueArquivoTexto(ArquivoUltimoComprovanteCartaoProprio(), l) || l.size() <= 3) return {};
    if (numeroCupom > 0 && TextoToInteiro(l[0].mid(l[0].indexOf(u'=') + 1)) != numeroCupom) return {};
    QStringList r;
    if (numeroCupom <= 0) r << CentralizeTexto(QStringLiteral("*** REIMPRESSAO ***"), colunas) << QString(colunas, u' ');
    for (qsizetype i = 2; i < l.size(); ++i) {
        if (numeroCupom <= 0 && l[i].contains(QStringLiteral("--------------"))) break;
        r << l[i];
    }
    return r;
}

bool ReimprimaComprovanteCartaoProprio(int32_t numeroCupom) {
    const QStringList linhas = LinhasComprovanteCartaoProprio(numeroCupom, frmMain().ColunasECF);
    if (linhas.isEmpty() || frmMain().PortaECF <= 0) return true;
    QString mensagem;
    ImprimaRelatorioGerencial(uint16_t(frmMain().PortaECF), linhas, 1, mensagem);
    return true;
}
