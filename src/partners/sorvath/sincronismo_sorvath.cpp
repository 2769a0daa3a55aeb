#include "partners/sorvath/sincronismo_sorvath.h"

#include "common/calendario.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "partners/http/post_http.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/perfil_acesso.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"
#include "server/links/net_get.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>
#include <QThread>

namespace {

constexpr int LarguraLinhaSorvath = 800;

QString enderecoSorvath(const QString& caminhoCgi) {
    QStringList config;
    CarregueConfigINI(config);
    const bool debug = frmMain().ModoDebug;
    QString servidor = LeiaINI(QStringLiteral("Sorvath"), debug ? QStringLiteral("ServidorTeste") : QStringLiteral("Servidor"), config);
    if (servidor.trimmed().isEmpty()) servidor = QStringLiteral("localhost:8088");
    return QStringLiteral("http://") + servidor.trimmed() + caminhoCgi;
}

// Debug mode shows each reply; a box belongs to the main thread.
void mostreRespostaDepuracao(const QString& resposta) {
    if (!frmMain().ModoDebug) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        MostreMensagem(resposta);
        return;
    }
    QMetaObject::invokeMethod(app, [resposta] { MostreMensagem(resposta); }, Qt::QueuedConnection);
}

void crieQuery(Conexao* conexao, ConsultaPtr& q, TransacaoPtr& t) {
    if (conexao != nullptr)
        BD().FB_CriarQueryConexao(conexao, q, t);
    else
        BD().FB_CriarQueryServer(q, t);
}

QString seis(Valor v) { return ValorToTexto6DecLimpoPonto(v); }
QString livre(Valor v) { return ValorToTextoLivre(v); }
QString momento(int32_t dia, int minutos) {
    return livre(DataHoraToSegundos(DiaSerialToData(dia), MinutosToHora(minutos)));
}

// A section's records packed into lines of about 800 characters, numbered from 1.
QStringList secao(const QString& nome, const QStringList& registros) {
    QStringList linhas;
    QString atual;
    for (const QString& r : registros) {
        atual += r + u'^';
        if (atual.size() > LarguraLinhaSorvath) {
            linhas << nome + QString::number(linhas.size() + 1) + u'=' + atual;
            atual.clear();
        }
    }
    if (!atual.isEmpty()) linhas << nome + QString::number(linhas.size() + 1) + u'=' + atual;
    return linhas;
}

// The batch's master data, each entity once.
struct Cadastros {
    QMap<int32_t, QString> formas, produtos, grupos, caixas, vendedores, turnos, clientes;
    QStringList indices, codigosPemu, codigos, nomes;
    Cadastros() { ListeFuncionarios(true, indices, codigosPemu, codigos, nomes); }

    void vendedor(int32_t codigoPemu) {
        if (vendedores.contains(codigoPemu)) return;
        const qsizetype i = codigosPemu.indexOf(QString::number(codigoPemu));
        const QString nome = i >= 0 ? UpperCaseSemAcentos(nomes[i].trimmed()) : QStringLiteral("SEM NOME");
        vendedores[codigoPemu] = QString::number(codigoPemu) + u'|' +
                                 ValorToTextoLargura(11, ReturnCPFFuncionario_ByCodigoPemu(codigoPemu)) + u'|' + nome;
    }
    int32_t codigoFuncionario(int32_t indice) const {
        const qsizetype i = indices.indexOf(QString::number(indice));
        return i >= 0 ? TextoToInteiro(codigosPemu[i]) : 0;
    }
    // The register's back-office code.
    int32_t caixa(int32_t chave) {
        auto a = abraArquivoRegistros(ArquivoDados(QStringLiteral("CAIXAS.DAT")), RegCaixa::Tamanho, ModoAbertura::Leitura);
        RegCaixa c;
        if (!a || BusqueRegistroPorChave(*a, chave, c) < 0) return 0;
        const int32_t codigo = c.leia<"CODIGOPEMU">();
        if (!caixas.contains(codigo)) caixas[codigo] = QString::number(codigo) + u'|' + UpperCaseSemAcentos(c.leia<"DESCRICAO">().trimmed());
        return codigo;
    }
    int32_t cliente(int32_t indice) {
        RegCliente c;
        if (indice <= 0 || !ReturnCliente_ByIndex(c, indice)) return 0;
        const int32_t codigo = c.leia<"CODIGOPEMU">();
        if (!clientes.contains(codigo)) {
            QString documento = ReturnSoDigitos(c.leia<"CNPJ">());
            if (documento.isEmpty()) documento = ReturnSoDigitos(c.leia<"CPF">());
            clientes[codigo] = QString::number(codigo) + u'|' + livre(TextoInteiroToValor(documento)) + u'|' +
                               c.leia<"NOME">().trimmed() + u'|' + c.leia<"CIDADE">().trimmed() + u'|' + c.leia<"UF">().trimmed();
        }
        return codigo;
    }
    bool produto(int32_t indice, int32_t& codigo) {
        RegProduto p;
        if (indice < 1 || !ReturnProdutoMain_ByIndex(indice, p)) return false;
        codigo = p.leia<"CODIGOPEMU">();
        if (produtos.contains(codigo)) return true;
        const int tipo = p.leia<"TIPO">();
        Valor barras = p.leia<"CODIGOBARRA">(), estoque = p.leia<"ESTOQUEATUAL">();
        QString combustivel;
        if (tipo == 1) {
            RegCombustivel c;
            if (ReturnCombustivel_ByIndex(codigo, c)) {
                barras = c.leia<"CodigoCombustivel">();
                combustivel = c.leia<"Descricao">().trimmed();
            }
            ReturnEstoqueTotalCombustivel(codigo, estoque);
        }
        const int unidade = p.leia<"UNIDADE">();
        const QString sigla = unidade == 1 ? QStringLiteral("L") : unidade == 2 ? QStringLiteral("KG")
                            : unidade == 3 ? QStringLiteral("M3") : unidade == 4 ? QStringLiteral("N/D") : QStringLiteral("UN");
        const int32_t grupo = p.leia<"CODIGOPEMUGRUPO">();
        produtos[codigo] = QStringList{QString::number(codigo), QString::number(tipo), livre(barras),
                                       UpperCaseSemAcentos(p.leia<"DESCRICAO">().trimmed()), combustivel, sigla,
                                       seis(p.leia<"VENDAFINAL">()), seis(p.leia<"PRECOCUSTO">()), seis(estoque),
                                       QString::number(grupo)}
                               .join(u'|');
        const int32_t chaveGrupo = tipo * 1000000 + grupo;
        if (!grupos.contains(chaveGrupo)) {
            QString nome = QStringLiteral("INDEFINIDO");
            auto a = abraArquivoRegistros(ArquivoDados(QString::fromLatin1(ArquivoGrupos)), RegGrupo::Tamanho, ModoAbertura::Leitura);
            RegGrupo g;
            if (a && BusqueRegistroPorChave(*a, grupo, g) >= 0)
                do {
                    if (g.leia<"INDEXFIELD">() != grupo) break;
                    if (g.leia<"TIPO">() == tipo) {
                        nome = g.leia<"DESCRICAO">().trimmed();
                        break;
                    }
                } while (a->leia(g.dados()));
            grupos[chaveGrupo] = QString::number(tipo) + u'|' + QString::number(grupo) + u'|' + nome;
        }
        return true;
    }
    int32_t forma(int32_t indice) {
        RegFormaPagamento f;
        if (!ReturnFormaPagamento_ByIndex(indice, f)) return 0;
        const int32_t codigo = f.leia<"CODIGOPEMU">();
        if (!formas.contains(codigo)) formas[codigo] = QString::number(codigo) + u'|' + UpperCaseSemAcentos(f.leia<"DESCRICAO">().trimmed());
        return codigo;
    }
};

}  // namespace

std::optional<int32_t> ReturnUltimoIdSorvath(Conexao* conexao) {
    QString resposta;
    const QString cnpj = ReturnSoDigitos(frmMain().CNPJ);
    const bool respondeu = HTMLPostFormFields(enderecoSorvath(QStringLiteral("/cgi-bin/pemusorvath.exe/SYNC_LASTID")),
                                              QStringLiteral("20"), QStringLiteral("20"), QStringLiteral("CNPJ=") + cnpj,
                                              resposta);
    mostreRespostaDepuracao(resposta);
    if (!respondeu || !resposta.contains(QLatin1String("*OK*")) || !resposta.contains(QLatin1String("*EOF*")))
        return std::nullopt;
    bool ok = false;
    const int64_t ultimo = ValorRespostaHTTP(LinhasRespostaHTTP(resposta), "LAST_ID=").toLongLong(&ok);
    if (!ok || ultimo < 0) return std::nullopt;
    if (ultimo >= 1000000 && ultimo <= INT32_MAX) return int32_t(ultimo);
    // The server knows no coupon of this station yet: the recent ones.
    ConsultaPtr q;
    TransacaoPtr t;
    crieQuery(conexao, q, t);
    if (!q) return std::nullopt;
    const int32_t gerador = BD().FB_GenIDAtual(*q, QStringLiteral("CUPOM_G1"));
    t->confirme();
    return gerador - 30000;
}

int MonteLoteSorvath(QStringList& linhas, int32_t inicio, int lote, int idadeMinutos, Conexao* conexao,
                     PrimeiraVistaCupons* vistos) {
    linhas.clear();
    if (lote <= 0) lote = 50;
    if (idadeMinutos <= 0) idadeMinutos = 30;
    ConsultaPtr q;
    TransacaoPtr t;
    crieQuery(conexao, q, t);
    if (!q) return 0;
    q->definaSQL({QStringLiteral("select C.INDEXFIELD, C.CLIENTE_COD, C.DATA, C.HORA, C.NUMERO_COO, C.TOTAL, C.COD_CAIXA,"),
                  QStringLiteral("I.NUMERO_ITEM, I.VENDEDOR_CODPEMU, I.TIPOITEM, I.PRODUTO_COD, I.BICO_COD, I.PRECO_CUSTO, "
                                 "I.PRECO_TABELA, I.PRECO_VENDA, I.QUANTIDADE, I.TOTAL,"),
                  QStringLiteral("T.CAIXA, T.DATA_ABERTURA, T.DATA_FECHAMENTO, T.HORA_ABERTURA, T.HORA_FECHAMENTO, T.RESPONSAVEL,"),
                  QStringLiteral("P.SEQ, P.FORMAPG_COD, P.VALOR"), QStringLiteral("from CUPOM_MAIN C"),
                  QStringLiteral("right join CUPOM_ITENS I on (I.INDEXFIELD_CUPOM_MAIN = C.INDEXFIELD)"),
                  QStringLiteral("join CUPOM_PGTO P on (I.INDEXFIELD_CUPOM_MAIN = P.INDEXFIELD_CUPOM_MAIN)"),
                  QStringLiteral("join CAIXAS_TOTAL T on (C.COD_CAIXA = T.INDEXFIELD)"),
                  QStringLiteral("where (C.INDEXFIELD > :IDINICIAL and C.INDEXFIELD < :IDFINAL) and (C.CANCELADO <> 'T') and "
                                 "(I.CANCELADO <> 'T')"),
                  QStringLiteral("order by C.INDEXFIELD, I.NUMERO_ITEM asc")});
    q->parametro(QStringLiteral("IDINICIAL"), inicio);
    q->parametro(QStringLiteral("IDFINAL"), int64_t(inicio) + lote);
    if (!BD().FB_OpenQuery(*q)) return 0;
    Cadastros cad;
    QStringList cupons;
    int contador = 0;
    int32_t atual = 0, ultimoItem = -1, maiorSeq = 0;
    bool pulado = false;
    QString cf;
    QStringList it, pg;
    const auto feche = [&] {
        if (atual == 0 || pulado) return;
        cupons << QStringLiteral("CF%1=").arg(contador) + cf;
        if (!it.isEmpty()) cupons << QStringLiteral("IT%1=").arg(contador) + it.join(u'^') + u'^';
        if (!pg.isEmpty()) cupons << QStringLiteral("PG%1=").arg(contador) + pg.join(u'^') + u'^';
    };
    PrimeiraVistaCupons agoraVistos;
    if (!vistos) vistos = &agoraVistos;
    // Coupons no longer in an open shift of this batch are forgotten.
    PrimeiraVistaCupons abertos;
    const qint64 agora = relogio().milissegundos();
    for (; !q->eof(); q->proximo()) {
        const int32_t chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        if (chave != atual) {
            feche();
            atual = chave;
            ultimoItem = -1;
            maiorSeq = 0;
            it.clear();
            pg.clear();
            // The coupon's day number and minutes of the day.
            const Valor quando = DataHoraToSegundos(DiaSerialToData(q->campo(QStringLiteral("DATA")).inteiro()),
                                                    MinutosToHora(q->campo(QStringLiteral("HORA")).inteiro()));
            if (q->campo(QStringLiteral("DATA_FECHAMENTO")).inteiro() < 1) {
                const qint64 visto = vistos->value(chave, agora);
                abertos.insert(chave, visto);
                pulado = agora - visto < int64_t(idadeMinutos) * 60 * 1000;
            } else {
                pulado = false;
            }
            if (pulado) continue;
            ++contador;
            const int32_t turno = q->campo(QStringLiteral("COD_CAIXA")).inteiro();
            const int32_t caixa = cad.caixa(q->campo(QStringLiteral("CAIXA")).inteiro());
            if (!cad.turnos.contains(turno)) {
                const int32_t responsavel = cad.codigoFuncionario(q->campo(QStringLiteral("RESPONSAVEL")).inteiro());
                if (responsavel > 0) cad.vendedor(responsavel);
                cad.turnos[turno] = QStringList{QString::number(turno), QString::number(caixa),
                                                momento(q->campo(QStringLiteral("DATA_ABERTURA")).inteiro(),
                                                        q->campo(QStringLiteral("HORA_ABERTURA")).inteiro()),
                                                momento(q->campo(QStringLiteral("DATA_FECHAMENTO")).inteiro(),
                                                        q->campo(QStringLiteral("HORA_FECHAMENTO")).inteiro()),
                                                QString::number(responsavel)}
                                        .join(u'|');
            }
            cf = QStringList{QString::number(chave), QString::number(caixa), livre(quando),
                             QString::number(q->campo(QStringLiteral("NUMERO_COO")).inteiro()),
                             livre(q->campo(QStringLiteral("TOTAL")).valor()), QString::number(turno),
                             QString::number(cad.cliente(q->campo(QStringLiteral("CLIENTE_COD")).inteiro()))}
                     .join(u'|');
        }
        if (pulado) continue;
        const int32_t numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
        if (numero > 0 && numero != ultimoItem) {
            ultimoItem = numero;
            int32_t indice = q->campo(QStringLiteral("PRODUTO_COD")).inteiro();
            const int32_t bico = q->campo(QStringLiteral("BICO_COD")).inteiro();
            if (bico >= 1) {
                RegBico b;
                indice = ReturnBico_ByIndex(bico, b) ? b.leia<"CodProduto">() : 0;
            }
            int32_t produto = 0;
            if (!cad.produto(indice, produto)) continue;  // the row's payment goes with it
            const int32_t vendedor = q->campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
            cad.vendedor(vendedor);
            it << QStringList{QString::number(numero), QString::number(vendedor),
                              QString::number(q->campo(QStringLiteral("TIPOITEM")).inteiro()), QString::number(produto),
                              seis(q->campo(QStringLiteral("PRECO_CUSTO")).valor()),
                              seis(q->campo(QStringLiteral("PRECO_TABELA")).valor()),
                              seis(q->campo(QStringLiteral("PRECO_VENDA")).valor()),
                              seis(q->campo(QStringLiteral("QUANTIDADE")).valor()), seis(q->campo(QStringLiteral("TOTAL")).valor())}
                      .join(u'|');
        }
        const int32_t seq = q->campo(QStringLiteral("SEQ")).inteiro();
        if (seq > 0 && seq > maiorSeq) {
            maiorSeq = seq;
            pg << QString::number(seq) + u'|' + QString::number(cad.forma(q->campo(QStringLiteral("FORMAPG_COD")).inteiro())) + u'|' +
                      seis(q->campo(QStringLiteral("VALOR")).valor());
        }
    }
    feche();
    q->feche();
    t->confirme();
    *vistos = std::move(abertos);
    if (contador == 0) return 0;
    // The master data above the coupons, the identification first.
    for (const auto& [nome, mapa] : {std::pair{"FP", &cad.formas}, {"PR", &cad.produtos}, {"GP", &cad.grupos},
                                     {"TR", &cad.caixas}, {"VR", &cad.vendedores}, {"CX", &cad.turnos}, {"CL", &cad.clientes}}) {
        const QStringList s = secao(QString::fromLatin1(nome), mapa->values());
        for (const QString& l : s) linhas.prepend(l);
    }
    const EstadoMain& m = frmMain();
    linhas.prepend(QStringLiteral("EMP=") + m.NomeFantasia + u'|' + m.RazaoSocial + u'|' +
                   ReturnSoDigitos(m.CNPJ).rightJustified(14, u'0') + u'|' + QString::number(frmNET().CodigoEmpresa) +
                   QStringLiteral("|0|") + m.VersaoSistema.toUpper());
    linhas << cupons;
    linhas << QStringLiteral("CONTENT.COUNT=") + QString::number(linhas.size());
    return contador;
}

int SincronizeSorvath(QStringList& linhas, int lote, int idadeMinutos, Conexao* conexao, PrimeiraVistaCupons* vistos) {
    linhas.clear();
    // Without the server's LAST_ID a batch would resend coupons it has or skip some it lacks.
    const std::optional<int32_t> inicio = ReturnUltimoIdSorvath(conexao);
    if (!inicio) return 0;
    const int cupons = MonteLoteSorvath(linhas, *inicio, lote, idadeMinutos, conexao, vistos);
    if (cupons == 0) return 0;
    QString resposta;
    const bool debug = frmMain().ModoDebug;
    if (!HTMLPostFormFields(enderecoSorvath(QStringLiteral("/cgi-bin/pemusorvath.exe/SYNC_PDV?ACTION=SYNC_PDV")),
                            QStringLiteral("20"), debug ? QStringLiteral("120") : QStringLiteral("60"),
                            linhas.join(QStringLiteral("\r\n")), resposta))
        return 0;
    mostreRespostaDepuracao(resposta);
    return resposta.startsWith(QLatin1String("*OK*")) ? cupons : 0;
}

SincronismoSorvathParalelo::SincronismoSorvathParalelo() = default;

SincronismoSorvathParalelo::~SincronismoSorvathParalelo() {
    if (thread_) thread_->wait();
}

bool SincronismoSorvathParalelo::rodando() const { return thread_ && !thread_->isFinished(); }

bool SincronismoSorvathParalelo::inicie(int lote, int idadeMinutos) {
    if (rodando()) return false;
    if (thread_) thread_->wait();
    terminou_ = false;
    thread_.reset(QThread::create([this, lote, idadeMinutos] {
        int cupons = 0;
        try {
            ConexaoPtr conexao = BD().FB_ObterNovaConexaoSERVER();
            QStringList linhas;
            cupons = SincronizeSorvath(linhas, lote, idadeMinutos, conexao.get(), &vistos_);
            conexao->desconecte();
        } catch (const std::exception&) {
            // No connection or a failed read: a run whose batch was not taken.
            cupons = 0;
        }
        cupons_ = cupons;
        terminou_ = true;
    }));
    thread_->start();
    return true;
}

std::optional<int> SincronismoSorvathParalelo::resultado() {
    if (!thread_ || !terminou_) return std::nullopt;
    thread_->wait();
    thread_.reset();
    terminou_ = false;
    return cupons_.load();
}
