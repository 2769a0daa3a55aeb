#include "exchange/atualizacao_estoque.h"

#include "cash/turnos.h"
#include "common/arquivo_substituto.h"
#include "common/atualizacao_dados.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_clientes.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/layouts_produtos.h"
#include "exchange/empresa_exportacao.h"
#include "exchange/execucao_pendente.h"
#include "exchange/linha_exportacao.h"
#include "exchange/manifesto_exportacao.h"
#include "exchange/motor_importacao.h"
#include "coupon/opn.h"
#include "common/arquivos.h"
#include "common/desktop.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>

#include <vector>

namespace {

template <class L>
bool leiaTudo(const QString& arquivo, std::vector<Registro<L>>& registros) {
    motor::Registros brutos(Registro<L>::Tamanho);
    if (!motor::LeiaRegistros(arquivo, Registro<L>::Tamanho, brutos)) return false;
    registros.clear();
    registros.reserve(size_t(brutos.quantidade()));
    for (qsizetype i = 0; i < brutos.quantidade(); ++i)
        registros.push_back(Registro<L>::deBytes(QByteArrayView(brutos.registro(i), Registro<L>::Tamanho)));
    return true;
}

template <class L>
bool graveTudo(const QString& arquivo, const std::vector<Registro<L>>& registros) {
    QByteArray bytes;
    bytes.reserve(qsizetype(registros.size()) * Registro<L>::Tamanho);
    for (const Registro<L>& r : registros) bytes += QByteArray(r.dados(), Registro<L>::Tamanho);
    return SubstituaArquivo(arquivo, bytes);
}

}  // namespace

ResultadoEstoque AtualizeEstoqueESaldo(const QString& pasta, const OpcoesAtualizacaoEstoque& opcoes) {
    ResultadoEstoque r;
    const auto avise = [&](const QString& texto) {
        if (opcoes.mensagens) MostreInformacao(texto);
    };
    if (!VerifiqueExportacaoEmpresa(pasta)) return r;
    QStringList linhas;
    switch (exportacao::LeiaArquivoExportacao(pasta, QStringLiteral("POSICAO.PEMU"), linhas)) {
    case exportacao::LeituraExportacao::Ausente:
        avise(QStringLiteral("Arquivo de dados não encontrado!"));
        return r;
    case exportacao::LeituraExportacao::Ilegivel:
    case exportacao::LeituraExportacao::Cortado:
    case exportacao::LeituraExportacao::LinhaIlegivel:
        avise(QStringLiteral("Erro de leitura em disco no arquivo %1POSICAO.PEMU\rAtualização de estoque abortada!").arg(pasta));
        return r;
    case exportacao::LeituraExportacao::Ok:
        break;
    }
    const QStringList cabecalho = exportacao::CamposLinha(linhas.value(0), 2);
    if (cabecalho[0] != QLatin1String("DT")) {
        avise(QStringLiteral("Arquivo de atualização de estoque não reconhecido como sendo autêntico!"));
        return r;
    }
    const int32_t dia = DataToDiaSerial(cabecalho[1]);
    if (dia <= 0 || DiaSerialToData(dia) != cabecalho[1]) {
        avise(QStringLiteral("Data informada no arquivo de atualização de estoque inválida! (%1)!").arg(cabecalho[1]));
        return r;
    }
    const int32_t vespera = dia - 1;

    // The registers whose sales of the date the back office already counted.
    int n = 1;
    QSet<int32_t> codigosCobertos;
    for (; n < linhas.size(); ++n) {
        const QStringList c = exportacao::CamposLinha(linhas[n], 2);
        if (c[0] != QLatin1String("CX")) break;
        codigosCobertos.insert(TextoToInteiro(c[1]));
    }
    QSet<int32_t> caixasCobertos;
    std::vector<RegCaixa> caixas;
    leiaTudo<LayoutCaixa>(CaminhoDados(QStringLiteral("CAIXAS.DAT")), caixas);
    for (const RegCaixa& c : caixas)
        if (!c.leia<"DELETED">() && codigosCobertos.contains(c.leia<"CODIGOPEMU">())) caixasCobertos.insert(c.leia<"INDEXFIELD">());

    // Nozzle -> tank record.
    QHash<int32_t, int32_t> tanqueDoBico;
    std::vector<RegBico> bicos;
    leiaTudo<LayoutBico>(CaminhoDados(QStringLiteral("BICOS.DAT")), bicos);
    for (const RegBico& b : bicos) {
        if (b.leia<"DELETED">() || b.leia<"TanqueLMC">() <= 0) continue;
        const int32_t tanque = ReturnIndexTanque_ByTanqueLMC(b.leia<"TanqueLMC">());
        if (tanque > 0) tanqueDoBico.insert(b.leia<"INDEXFIELD">(), tanque);
    }
    RegFormaPagamento vale;
    const int32_t formaVale = ReturnFormaValeCliente(vale) ? vale.leia<"INDEXFIELD">() : 0;

    // The sales since the date, newest first.
    QHash<int32_t, Valor> vendidoProduto, vendidoTanque, valeCliente;
    std::vector<RegCupom> cupons;
    std::vector<RegCupomProduto> itens;
    if (leiaTudo<LayoutCupom>(caminho(frmMain().PastaPDV, QStringLiteral("CUPOM.DAT")), cupons) &&
        leiaTudo<LayoutCupomProduto>(caminho(frmMain().PastaPDV, QStringLiteral("CUPOM_PRODUTOS.DAT")), itens)) {
        QMultiHash<int32_t, size_t> itensDoCupom;
        for (size_t i = 0; i < itens.size(); ++i) itensDoCupom.insert(itens[i].leia<"INDEXFIELD_CUPOM_MAIN">(), i);
        QHash<int32_t, std::pair<int32_t, int32_t>> turnos;  // shift -> opening day, register
        for (auto c = cupons.rbegin(); c != cupons.rend(); ++c) {
            if (c->leia<"CANCELADO">()) continue;
            const int32_t turno = c->leia<"COD_CAIXA">();
            if (!turnos.contains(turno)) {
                RegCaixaTotal t;
                turnos.insert(turno, LeiaCaixaTotal(turno, t) ? std::pair{DataToDiaSerial(t.leia<"DATA_ABERTURA">()),
                                                                          t.leia<"CAIXA">()}
                                                             : std::pair{0, 0});
            }
            const auto [abertura, caixa] = turnos.value(turno);
            if (abertura < dia) {
                if (abertura < vespera) break;
                continue;
            }
            if (abertura == dia && caixasCobertos.contains(caixa)) continue;
            for (size_t i : itensDoCupom.values(c->leia<"INDEXFIELD">())) {
                const RegCupomProduto& item = itens[i];
                if (item.leia<"CANCELADO">()) continue;
                if (item.leia<"BICO_COD">() <= 0 && item.leia<"TIPOITEM">() == 0)
                    vendidoProduto[item.leia<"PRODUTO_CODPEMU">()] += item.leia<"QUANTIDADE">();
                else if (item.leia<"BICO_COD">() > 0 && item.leia<"TIPOITEM">() == 1 &&
                         tanqueDoBico.contains(item.leia<"BICO_COD">()))
                    vendidoTanque[tanqueDoBico.value(item.leia<"BICO_COD">())] += item.leia<"QUANTIDADE">();
            }
            if (c->leia<"CLIENTE_CODPEMU">() > 0 && formaVale > 0 && c->leia<"FORMAPG_COD">(0) == formaVale)
                valeCliente[c->leia<"CLIENTE_CODPEMU">()] += c->leia<"TOTAL">();
        }
    }

    // The position: the back office's figures less what was sold since.
    QHash<int32_t, std::pair<Valor, Valor>> estoque;  // code -> stock, base stock
    QHash<int32_t, Valor> saldo;
    for (; n < linhas.size(); ++n) {
        const QStringList c = exportacao::CamposLinha(linhas[n], 4);
        if (c[0] == QLatin1String("PR"))
            estoque.insert(TextoToInteiro(c[1]), {TextoToValor(c[2]) - vendidoProduto.value(TextoToInteiro(c[1])),
                                                  TextoToValor(c[3])});
        else if (c[0] == QLatin1String("CL"))
            saldo.insert(TextoToInteiro(c[1]), TextoToValor(c[2]) + valeCliente.value(TextoToInteiro(c[1])));
    }

    // A rewrite the disk refuses stops the run with its file named: a run that lost figures is
    // never reported done.
    const auto grave = [&](const QString& arquivo, const auto& registros) {
        const QString nome = QFileInfo(arquivo).fileName();
        if (opcoes.jaGravados.contains(nome)) return true;
        if (graveTudo(arquivo, registros)) {
            if (opcoes.gravado) opcoes.gravado(nome);
            return true;
        }
        frmMain().SystemLog(QStringLiteral("Atualização de estoque: falha ao gravar ") + arquivo);
        avise(QStringLiteral("Erro de gravação em disco no arquivo %1\rAtualização de estoque abortada!").arg(arquivo));
        return false;
    };
    // A listed shop product takes its figure; one the position does not list is left as the till
    // has it: the back office sent no figure to replace it with.
    // Other tills sell and fuel meanwhile: each file is read and rewritten under its writers' lock,
    // so a sale's change lands before the read or after the rename, never in between.
    const auto trave = [&](std::optional<TravaCadastro>& trava, const char* nome) {
        trava.emplace(QString::fromLatin1(nome));
        if (trava->obtida()) return true;
        avise(QStringLiteral("Arquivo %1 em uso por outro PDV da rede\rAtualização de estoque abortada!").arg(QString::fromLatin1(nome)));
        return false;
    };
    std::vector<RegProduto> produtos;
    std::optional<TravaCadastro> travaProdutos, travaTanques, travaClientes;
    if (!estoque.isEmpty() && !trave(travaProdutos, TravaProdutos)) return r;
    if (!estoque.isEmpty() && leiaTudo<LayoutProduto>(CaminhoDados(QStringLiteral("PRODUTOS.DAT")), produtos)) {
        for (RegProduto& p : produtos) {
            if (p.leia<"DELETED">() || p.leia<"TIPO">() != 0) continue;
            const auto e = estoque.constFind(p.leia<"CODIGOPEMU">());
            if (e == estoque.constEnd()) continue;
            p.grave<"ESTOQUEATUAL">(e->first);
            p.grave<"ESTOQUEBASE">(e->second);
            p.grave<"CHECKSUM">(CalculeCheckSumProduto(p));
            ++r.produtos;
        }
        if (!grave(CaminhoDados(QStringLiteral("PRODUTOS.DAT")), produtos)) return r;
    }
    travaProdutos.reset();
    std::vector<RegTanque> tanques;
    const bool tanquesAtualizados = !vendidoTanque.isEmpty() && !opcoes.medicaoNoFechamento;
    if (tanquesAtualizados && !trave(travaTanques, TravaTanques)) return r;
    if (tanquesAtualizados &&
        leiaTudo<LayoutTanque>(CaminhoDados(QStringLiteral("W6169002.DAT")), tanques)) {
        for (RegTanque& t : tanques) {
            const auto v = vendidoTanque.constFind(t.leia<"INDEXFIELD">());
            if (v == vendidoTanque.constEnd()) continue;
            t.grave<"Estoque">(t.leia<"Estoque">() - *v);
            t.grave<"CheckSum">(CalculeCheckSumTanque(t));
        }
        if (!grave(CaminhoDados(QStringLiteral("W6169002.DAT")), tanques)) return r;
    }
    travaTanques.reset();
    std::vector<RegCliente> clientes;
    if (!saldo.isEmpty() && !trave(travaClientes, "CLIENTES")) return r;
    if (!saldo.isEmpty() && leiaTudo<LayoutCliente>(caminho(frmMain().PastaDados, QStringLiteral("CLIENTES.DAT")), clientes)) {
        for (RegCliente& c : clientes) {
            if (c.leia<"DELETED">() || c.leia<"TIPO">() != 0) continue;
            const auto s = saldo.constFind(c.leia<"CODIGOPEMU">());
            c.grave<"SALDO">(s != saldo.constEnd() ? Valor() - *s : Valor() - valeCliente.value(c.leia<"CODIGOPEMU">()));
            if (s != saldo.constEnd()) ++r.clientes;
        }
        if (!grave(caminho(frmMain().PastaDados, QStringLiteral("CLIENTES.DAT")), clientes)) return r;
    }
    travaClientes.reset();
    r.executado = true;
    avise(QStringLiteral("Processo realizado com sucesso!\r%1 produto(s) atualizado(s).\r%2 cliente(s) atualizado(s).")
              .arg(r.produtos)
              .arg(r.clientes));
    return r;
}

bool AtualizeEstoquePorMarcador(const std::function<void(bool emAndamento)>& atividade,
                                const ExecucaoPosicao& execucao) {
    EstadoMain& e = frmMain();
    const QString nome = QStringLiteral("ATUALIZA.POS");
    const auto rode = [&](NotaExecucao& nota) {
        if (atividade) atividade(true);
        AguardeMilissegundos(50);
        e.MostrarStatus(QStringLiteral("Atualizando informações da pista, aguarde..."));
        OpcoesAtualizacaoEstoque opcoes;
        opcoes.mensagens = false;
        // The tanks take the sales off their stock: a file the stopped run rewrote is not done twice.
        opcoes.jaGravados = nota.gravados;
        opcoes.gravado = [&](const QString& arquivo) {
            nota.gravados << arquivo;
            GraveNotaExecucao(nome, nota);
        };
        if (execucao) execucao(e.PastaShare, opcoes);
        else AtualizeEstoqueESaldo(e.PastaShare, opcoes);
        ApagueNotaExecucao(nome);
        if (atividade) atividade(false);
        e.MostrarStatus({});
    };
    // A run this till began and did not finish is finished before any new position is looked at.
    if (const std::optional<bool> retomada =
            RetomeExecucaoPendente(nome, QStringLiteral("atualização automática de estoque"), rode))
        return *retomada;
    const QString marcador = encontreArquivo(e.PastaShare, nome);
    const auto pronta = [&] { return QFile::exists(marcador) && ValideManifestoExportacao(e.PastaShare, nome); };
    if (!pronta()) return false;
    if (CupomAbertoEmOutroPDV()) return false;
    TravaAtualizacaoDados trava;
    if (!trava) return false;
    // Between the look and the lock another till may have taken this position and the back
    // office begun writing the next one beside a marker of its own.
    if (!pronta()) return false;
    // Gone before the run: each position is applied once, even by a run that stops midway; the
    // note lets this till's next look finish it.
    std::optional<NotaExecucao> nota = ConsumaMarcador(e.PastaShare, nome, marcador);
    if (!nota) return false;
    rode(*nota);
    return true;
}
