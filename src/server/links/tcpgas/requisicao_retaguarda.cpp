// The work of one request on the back-office link once it was accepted: its status line, the
// dispatch on the action and one handler per action. Runs on the link thread, on its own
// database connections.
#include "server/links/tcpgas/link_retaguarda.h"

#include "common/campos.h"
#include "common/codec.h"
#include "common/erro.h"
#include "common/estado.h"
#include "common/socket_texto.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/erro_bd.h"
#include "data/regs_flags.h"
#include "registry/exportacao_bd.h"
#include "registry/nozzles/listas_bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"

#include <QMap>
#include <QRegularExpression>
#include <QTcpSocket>

#include <algorithm>
#include <QThread>

namespace {

QStringList linhasDoTexto(const QString& texto) {
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

// A line list goes with CR LF after every line, the last included.
void envieLinhas(QTcpSocket& socket, const QStringList& linhas) {
    QString texto;
    for (const QString& l : linhas) texto += l + QStringLiteral("\r\n");
    if (!EnvieTextoSocket(socket, texto)) throw ErroSistema(QStringLiteral("Socket desconectou"));
    socket.waitForBytesWritten(temposLinkRetaguarda().passoMs);
}

QString mensagemRequisicao(const std::exception& e) {
    if (const auto* s = dynamic_cast<const ErroSistema*>(&e)) return s->mensagem();
    if (const auto* b = dynamic_cast<const ExcecaoBD*>(&e)) return b->mensagem();
    return QString::fromUtf8(e.what());
}

}  // namespace

void TRequisicao::Processe(QTcpSocket& socket) {
    try {
        QString status;
        RecebaTextoSocket(socket, status);
        Resposta = linhasDoTexto(status);
        while (status.contains(QStringLiteral("ESTOU NA FILA"))) {
            QThread::msleep(static_cast<unsigned long>(temposLinkRetaguarda().passoMs));
            RecebaTextoSocket(socket, status);
            Resposta = linhasDoTexto(status);
        }
        if (UpperCaseAcentuado(status).startsWith(QStringLiteral("FALHA")))
            throw ErroSistema(QStringLiteral("Resposta servidor: ") + status);
        if (status.startsWith(QStringLiteral("PROCESSANDO"))) Resposta.clear();

        if (Acao == u"CheckConnection") {
            if (!EnvieTextoSocket(socket, QStringLiteral("OK"))) throw ErroSistema(QStringLiteral("Socket desconectou"));
            socket.waitForBytesWritten(temposLinkRetaguarda().passoMs);
        } else if (Acao == u"AutomacaoInfo") {
            AutomacaoInfo(socket);
        } else if (Acao == u"AlterarPrecoDoBico") {
            AlterarPrecoDoBico(socket);
        } else if (Acao == u"GetDFE") {
            GetDFE(socket);
        } else if (Acao == u"ConsultarClienteExistente" || Acao == u"CadastrarCliente") {
            EnvieDadosRecebaResposta(socket);
        } else if (Acao == u"PedidoCompraValidarNumero" || Acao == u"PedidoCompraReceber") {
            // accepted; nothing to do on this side
        } else {
            throw ErroSistema(QStringLiteral("AÇÃO NÃO ENCONTRADA: ") + Acao);
        }
    } catch (const std::exception& e) {
        Resposta = QStringList{QStringLiteral("Falha ao processar requisição: ") + mensagemRequisicao(e)};
    }
    marqueRespondida();
}

void TRequisicao::AutomacaoInfo(QTcpSocket& socket) {
    try {
        TBD& bd = BD();
        // A status other than "PROCESSANDO" stays above the information lines.
        const qsizetype inicio = Resposta.size();
        Conexao* conexao = bd.FB_ConexaoAUTDaThread();
        Resposta << (conexao && conexao->conectada() ? QStringLiteral("Conectado") : QStringLiteral("Desconectado"));
        if (!conexao) throw ErroSistema(QStringLiteral("Falha ao ler data hora da automação"));
        ConsultaPtr q = bd.FB_PrepararQuery(conexao);
        q->definaSQL(QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE"));
        if (!bd.FB_OpenQuery(*q)) throw ErroSistema(QStringLiteral("Falha ao ler data hora da automação"));
        Resposta << q->campo(QStringLiteral("CURRENT_TIMESTAMP")).texto();
        Resposta.insert(inicio, QStringLiteral("INFORMACOES LIDAS COM SUCESSO"));
    } catch (const std::exception& e) {
        Resposta = QStringList{QStringLiteral("Falha ao ler informações da automação: ") + mensagemRequisicao(e)};
    }
    envieLinhas(socket, Resposta);
}

void TRequisicao::AlterarPrecoDoBico(QTcpSocket& socket) {
    // Every change asked is logged with the peer that asked it, done or refused.
    const QString peer = socket.peerAddress().toString() + u':' + QString::number(socket.peerPort());
    const auto registre = [&](const QString& texto) {
        frmMain().GravarLogNomeado(QStringLiteral("TCPGAS_PRECOS"), texto + QStringLiteral(" (servidor ") + peer + u')');
    };
    try {
        QString texto;
        RecebaTextoSocket(socket, texto);
        Dados = linhasDoTexto(texto);
        Conexao* conexao = BD().FB_ConexaoAUTDaThread();
        if (!conexao || !BD().FB_ConexaoValida(conexao))
            throw ErroSistema(QStringLiteral("Banco de dados do módulo automação desconectado"));
        bool ok = false;
        const Valor preco = TextoToValor3Dec(ReturnRestoItemPrefixo(Dados, QStringLiteral("NOVO_VALOR=")).trimmed(), &ok);
        const int32_t combustivel = TextoToInteiro(ReturnRestoItemPrefixo(Dados, QStringLiteral("COMBUSTIVEL_ID=")).trimmed());
        // A price no pump should take is refused before any nozzle is touched.
        if (!ok || preco <= Valor() || preco > PrecoMaximoLitro)
            throw ErroSistema(QStringLiteral("Preço inválido: ") +
                              ReturnRestoItemPrefixo(Dados, QStringLiteral("NOVO_VALOR=")).trimmed().left(30));
        registre(QStringLiteral("Alteração de preço pedida: combustível ") + QString::number(combustivel) +
                 QStringLiteral(", novo preço ") + ValorToTexto3Dec(preco));
        AgendeNovoPrecoBicos(combustivel, preco);
        // The pumps have the price now: a product that cannot take it yet is marked, and the
        // link's next cycle finishes it.
        try {
            AtualizePrecoCombustivel(combustivel, preco);
            MarquePrecoPendente(combustivel, {});
        } catch (const std::exception&) {
            MarquePrecoPendente(combustivel, preco);
            throw;
        }
        Resposta.prepend(QStringLiteral("ALTERACAO REALIZADA COM SUCESSO"));
        registre(QStringLiteral("Preço do combustível ") + QString::number(combustivel) + QStringLiteral(" alterado para ") +
                 ValorToTexto3Dec(preco));
    } catch (const std::exception& e) {
        Resposta = QStringList{mensagemRequisicao(e)};
        registre(QStringLiteral("Alteração de preço não realizada: ") + Resposta.first());
    }
    envieLinhas(socket, Resposta);
}

void TRequisicao::AgendeNovoPrecoBicos(int32_t combustivel, Valor preco) {
    QStringList bicos;
    if (!ListeBicosDoCombustivel(combustivel, bicos))
        throw ErroSistema(QStringLiteral("Falha ao ler bicos do combustível solicitado"));
    if (bicos.isEmpty()) throw ErroSistema(QStringLiteral("Nenhum bico encontrado para o combustível solicitado"));
    ConsultaPtr q = BD().FB_PrepararQuery(BD().FB_ConexaoAUTDaThread());
    const Valor quando = BD().FB_DataHoraServidor(*q);
    for (const QString& hexa : bicos)
        if (!AgendeTrocaPrecoBico(hexa, preco, quando))
            throw ErroSistema(QStringLiteral("Falha ao gravar a mudança de preço para o bico: ") + hexa);
    // The automation carries the rows out; each pass drops the nozzles it has done.
    QStringList aguardando = bicos;
    for (int passo = 0; passo < 10 && !aguardando.isEmpty(); ++passo) {
        aguardando.erase(std::remove_if(aguardando.begin(), aguardando.end(),
                                        [&](const QString& hexa) { return TrocaPrecoJaExecutada(hexa, quando); }),
                         aguardando.end());
        if (!aguardando.isEmpty() && passo < 9)
            QThread::msleep(static_cast<unsigned long>(temposLinkRetaguarda().confirmacaoPrecoMs));
    }
    if (aguardando.isEmpty()) return;
    // Not confirmed: the rows are taken back so that the automation cannot carry the change out
    // later, after the product and the back office kept the old price. A row carried out in the
    // meantime counts as confirmed.
    QStringList naoConfirmados;
    for (const QString& hexa : aguardando) {
        const bool removido = RemovaTrocaPrecoNaoExecutada(hexa, quando);
        if (!TrocaPrecoJaExecutada(hexa, quando)) {
            naoConfirmados << hexa;
            if (!removido)
                frmMain().GravarLogNomeado(QStringLiteral("TCPGAS_PRECOS"),
                                           QStringLiteral("Mudança de preço não confirmada e não removida da agenda: bico ") +
                                               hexa);
        }
    }
    if (naoConfirmados.isEmpty()) return;
    QString texto = QStringLiteral("Falha ao alterar preço do(s) bico(s) com o(s) hexa(s): ");
    for (const QString& hexa : naoConfirmados) texto += ' ' + hexa;
    throw ErroSistema(texto);
}

namespace {

constexpr char SessaoPrecos[] = "TCPGAS";
constexpr char ChavePrecosPendentes[] = "PRECOS_PENDENTES";

// The fuels whose product still owes the price the pumps took: "fuel=price" pairs joined by ";".
QMap<int32_t, Valor> precosPendentes() {
    QString texto;
    REGS_LerValor(QLatin1String(SessaoPrecos), QLatin1String(ChavePrecosPendentes), QString(), texto);
    QMap<int32_t, Valor> pendentes;
    for (const QString& par : texto.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = par.split(u'=');
        bool okCombustivel = false, okPreco = false;
        const int32_t combustivel = f.value(0).toInt(&okCombustivel);
        const Valor preco = TextoToValor3Dec(f.value(1), &okPreco);
        if (f.size() == 2 && okCombustivel && okPreco && preco > Valor()) pendentes.insert(combustivel, preco);
    }
    return pendentes;
}

bool graveMarcasPendentes(const QMap<int32_t, Valor>& pendentes) {
    QStringList pares;
    for (auto it = pendentes.cbegin(); it != pendentes.cend(); ++it)
        pares << QString::number(it.key()) + u'=' + ValorToTexto3Dec(it.value());
    return REGS_GravarValor(QLatin1String(SessaoPrecos), QLatin1String(ChavePrecosPendentes), QString(), pares.join(u';'));
}

}  // namespace

void TRequisicao::MarquePrecoPendente(int32_t combustivel, Valor preco) {
    QMap<int32_t, Valor> pendentes = precosPendentes();
    if (preco > Valor()) pendentes.insert(combustivel, preco);
    else if (!pendentes.remove(combustivel)) return;
    if (!graveMarcasPendentes(pendentes))
        frmMain().GravarLogNomeado(QStringLiteral("TCPGAS_PRECOS"),
                                   QStringLiteral("Falha ao registrar o preço pendente do combustível ") +
                                       QString::number(combustivel));
}

int TRequisicao::CompletePrecosPendentes() {
    const QMap<int32_t, Valor> pendentes = precosPendentes();
    int completos = 0;
    for (auto it = pendentes.cbegin(); it != pendentes.cend(); ++it) {
        try {
            AtualizePrecoCombustivel(it.key(), it.value());
            MarquePrecoPendente(it.key(), {});
            ++completos;
            frmMain().GravarLogNomeado(QStringLiteral("TCPGAS_PRECOS"),
                                       QStringLiteral("Preço pendente do combustível ") + QString::number(it.key()) +
                                           QStringLiteral(" gravado no produto: ") + ValorToTexto3Dec(it.value()));
        } catch (const std::exception&) {
            // still pending: the next cycle tries again
        }
    }
    return completos;
}

void TRequisicao::AtualizePrecoCombustivel(int32_t combustivel, Valor preco) {
    RegCombustivel c;
    if (!ReturnCombustivel_ByIndex(combustivel, c))
        throw ErroSistema(QStringLiteral("Falha ao ler combustível na base de dados"));
    RegProduto p;
    if (!ReturnProdutoMain_ByCodigoPemu(c.leia<"INDEXFIELD">(), 1, p))
        throw ErroSistema(QStringLiteral("Falha ao ler produto/combustível na base de dados"));
    p.grave<"VENDA">(preco);
    p.grave<"VENDAFINAL">(preco);
    // Rewritten in its place rather than removed and stored again: a failed write never leaves
    // the fuel without its product.
    if (SaveProdutoComIndices(p) != ResultadoProduto::Ok)
        throw ErroSistema(QStringLiteral("Falha ao gravar produto/combustível na base de dados"));
    ExporteProdutosParaBD({}, BD().FB_ConexaoServerDaThread());
}

void TRequisicao::GetDFE(QTcpSocket& socket) {
    try {
        // The back office names the document in a line of its own after the status, as it does
        // for a price change.
        QString texto;
        RecebaTextoSocket(socket, texto);
        Dados = linhasDoTexto(texto);
        const Valor numero = TextoInteiroToValor(ReturnRestoItemPrefixo(Dados, QStringLiteral("NUMERONF=")).trimmed());
        TBD& bd = BD();
        // The document queue lives in the server database here.
        Conexao* conexao = bd.FB_ConexaoServerDaThread();
        if (!conexao) throw ErroSistema(QStringLiteral("Falha ao ler dados do DFE na base de dados"));
        ConsultaPtr q = bd.FB_PrepararQuery(conexao);
        if (!bd.FB_SelectPorChave(*q, QStringLiteral("DFE_MAIN"), QStringLiteral("*"), QStringLiteral("NUMERONF"), numero) ||
            q->eof())
            throw ErroSistema(QStringLiteral("Falha ao ler dados do DFE na base de dados"));
        Resposta.clear();
        for (const char* campo : {"INDEXFIELD", "INDEXFIELD_CUPOM_MAIN", "INDEXFIELD_CUPOM_MAIN_TIMEOUT",
                                  "INDEXFIELD_DFE_CANCELAMENTO", "MODELO", "SERIE", "NUMERONF", "STATUS", "XML_RETORNO"}) {
            const QString nome = QString::fromLatin1(campo);
            // The XML is kept as the UTF-8 it was signed in (older rows in Windows-1252).
            const bool xml = nome == QLatin1String("XML_RETORNO");
            Resposta << nome + '=' +
                            (!q->existeCampo(nome) ? QString()
                             : xml                 ? Codec::deUtf8OuWin1252(q->campo(nome).bytes())
                                                   : q->campo(nome).texto());
        }
        Resposta.prepend(QStringLiteral("SUCESSO"));
        envieLinhas(socket, Resposta);
        QString confirmacao;
        RecebaTextoSocket(socket, confirmacao);
        Resposta = linhasDoTexto(confirmacao);
    } catch (const std::exception& e) {
        Resposta = QStringList{mensagemRequisicao(e)};
        envieLinhas(socket, Resposta);
    }
}

void TRequisicao::EnvieDadosRecebaResposta(QTcpSocket& socket) {
    try {
        envieLinhas(socket, Dados);
        QString texto;
        RecebaTextoSocket(socket, texto);
        Resposta = linhasDoTexto(texto);
    } catch (const std::exception& e) {
        Resposta = QStringList{mensagemRequisicao(e)};
        if (socket.state() == QAbstractSocket::ConnectedState) envieLinhas(socket, Resposta);
    }
}
