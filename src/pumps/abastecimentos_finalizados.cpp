#include "pumps/abastecimentos_finalizados.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/cache_bicos.h"
#include "pumps/comandos_automacao.h"
#include "pumps/venda_abastecimentos.h"
#include "registry/nozzles/bicos.h"
#include "sales/tela_vendas.h"

#include <algorithm>

namespace {

const QString NaoRespondendoFinalizados =
    QStringLiteral("ATENÇÃO\rNenhum abastecimento pendente foi encontrado ou\rmódulo de leitura das bombas não "
                   "respondendo ou\rfalha de comunicação em sua rede.");

// The nozzle may be sold on the shift: the shift lists it, or lists none.
bool bicoNoTurnoFinalizados(int32_t numero) {
    const TelaVendas* tela = telaVendas();
    RegBico b;
    if (!tela || tela->turno().Bicos.isEmpty() || !ReturnBico_ByCodigoVenda(numero, b)) return true;
    return tela->turno().Bicos.contains('[' + QString::number(b.leia<"INDEXFIELD">()) + ']');
}

QString descricaoBicoFinalizado(int32_t numero, const QString& hexa) {
    if (numero == 0) return QStringLiteral("NENHUM BICO VINCULADO AO HEXA ") + hexa;
    RegBico b;
    if (!ReturnBico_ByCodigoVenda(numero, b)) return QStringLiteral("[DESCRIÇÃO NÃO ENCONTRADA]");
    return b.leia<"Identificacao">().trimmed();
}

QString totalSemVirgula(const QString& t) { return QString(t).remove('.').remove(','); }

}  // namespace

void ListaFinalizados::adicione(int32_t codigo, const QString& hexa, Valor ppl, Valor volume, Valor valor, int dia,
                                const QString& hora) {
    LinhaFinalizado l;
    const int32_t numero = cacheBicos().BICOS_ReturnBicoByHexa(hexa);
    l.codigo = codigo;
    l.colunas[0] = IntToStrZeros(3, numero);
    l.colunas[1] = descricaoBicoFinalizado(numero, hexa);
    l.colunas[2] = hora + QStringLiteral("  (") + IntToStrZeros(2, dia) + ')';
    l.colunas[3] = ValorToTexto3Dec(volume);
    l.colunas[4] = ValorToTexto3Dec(ppl);
    l.colunas[5] = ValorToTexto(valor);
    linhas.push_back(l);
}

void ListaFinalizados::escrevaTotal() {
    Total = QString::number(linhas.size()) + QStringLiteral(" abastecimento(s) finalizado(s).");
}

bool ListaFinalizados::Carregue(int32_t bico, int16_t modo, bool ordenar, bool multiSelecao, bool bancoDeDados) {
    EstadoMain& e = frmMain();
    Modo = modo;
    MultiSelecao = multiSelecao;
    BancoDeDados = bancoDeDados;
    linhas.clear();
    if (modo == ModoVenda && bico > 0 && !bicoNoTurnoFinalizados(bico)) {
        e.MostrarStatus({});
        MostreMensagem(QStringLiteral("Este bico de abastecimento não está definido para ser utilizado por este caixa!"));
        return false;
    }
    const QString hexa = bico > 0 ? cacheBicos().BICOS_ReturnHexa(bico) : QString();
    if (bancoDeDados) {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryAUT(q, t);
        if (!TBDAut::instancia().AbastecimentosPendentesVendedor(*q, hexa, 0)) {
            MostreMensagem(NaoRespondendoFinalizados);
            return false;
        }
        if (q->eof()) {
            MostreMensagem(QStringLiteral("ATENÇÃO\rNenhum abastecimento pendente foi encontrado!"));
            return false;
        }
        for (; !q->eof(); q->proximo()) {
            const auto c = [&](const char* nome) { return q->campo(QString::fromLatin1(nome)); };
            const QString origem = c("ORIGEM").texto();
            if (origem == QLatin1String("8") || origem == QLatin1String("9")) continue;
            const QString endereco = c("BICO").texto().left(5);
            const Valor valor = c("VALOR").valor();
            if (bico < 0 || (bico > 0 && endereco != hexa) || !(valor > Valor())) continue;
            const int32_t dia = c("DATA").inteiro(), minutos = c("HORA").inteiro();
            adicione(c("INDEXFIELD").inteiro(), endereco, c("PPL").valor(), c("VOLUME").valor(), valor,
                     DiaSerialToData(dia).left(2).toInt(), MinutosToHora(minutos).left(5));
            LinhaFinalizado& l = linhas.back();
            l.colunas[6] = ValorToTexto3Dec(c("ENCERRANTE").valor());
            l.colunas[7] = QString::number(dia);
            l.colunas[8] = QString::number(minutos);
            l.colunas[9] = ValorToTextoLivre(c("CHAVE_ABASTECIMENTO").valor());
        }
    } else {
        if (!Qevo_AbastecimentoAll(true)) {
            MostreMensagem(NaoRespondendoFinalizados);
            return false;
        }
        std::vector<AbastecimentoRET> lidos;
        if (!LeiaAbastecimentosRET(lidos, relogio().agora().date())) {
            MostreMensagem(QStringLiteral("Nenhum abastecimento pendente foi encontrado!"));
            return false;
        }
        for (const AbastecimentoRET& a : lidos) {
            if (bico < 0 || (bico > 0 && a.Hexa != hexa) || !(a.Valor_ > Valor())) continue;
            adicione(a.Codigo, a.Hexa, a.Ppl, a.Volume, a.Valor_, a.Dia, a.Hora);
        }
    }
    e.MostrarStatus({});
    if (linhas.empty()) {
        MostreMensagem(bico > 0 ? QStringLiteral("Nenhum abastecimento finalizado do bico ") + IntToStrZeros(3, bico) +
                                      QStringLiteral(" foi encontrado!")
                                : QStringLiteral("Nenhum abastecimento finalizado foi encontrado!"));
        return false;
    }
    if (ordenar)
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const LinhaFinalizado& a, const LinhaFinalizado& b) { return a.colunas[0] < b.colunas[0]; });
    lidas_ = linhas;
    switch (modo) {
    case ModoVenda:
        Titulo = QStringLiteral("Tecle ENTER para registrar a venda do(s) abastecimento(s) ou ESC para retornar...");
        break;
    case ModoCupomAutomatico:
        Titulo = QStringLiteral("Tecle ENTER para emitir o cupom com o(s) abastecimento(s) selecionado(s) ou ESC para "
                                "retornar...");
        break;
    case ModoAfericao:
        Titulo = QStringLiteral("Tecle ENTER para selecionar o abastecimento desejado ou ESC para retornar...");
        break;
    default:
        Titulo = bancoDeDados ? QStringLiteral("Tecle ENTER para selecionar o abastecimento desejado ou ESC para retornar...")
                              : QStringLiteral("Tecle ENTER para selecionar ou ESC para retornar...");
        break;
    }
    escrevaTotal();
    linhaAtual = 0;
    return true;
}

void ListaFinalizados::selecione(int linha, bool selecionada) {
    if (linha < 0 || linha >= int(linhas.size())) return;
    if (!MultiSelecao && selecionada)
        for (LinhaFinalizado& l : linhas) l.selecionada = false;
    linhas[size_t(linha)].selecionada = selecionada;
    AtualizeResumoSelecao();
}

void ListaFinalizados::AtualizeResumoSelecao() {
    Selecionado.clear();
    int n = 0;
    Valor litros, total;
    for (const LinhaFinalizado& l : linhas)
        if (l.selecionada) {
            ++n;
            litros += TextoToValor3Dec(QString(l.colunas[3]).remove('.'));
            total += TextoToValor(l.colunas[5]);
        }
    if (MultiSelecao && n >= 2)
        Selecionado = QStringLiteral("Selecionados ") + QString::number(n) + QStringLiteral(" abastecimentos (") +
                      ValorToTextoMilhar(3, litros) + QStringLiteral(" L/m3) totalizando R$ ") +
                      ValorToTextoMilhar(2, total) + '.';
}

QString ListaFinalizados::LitragemTotalSelecionada() const {
    int n = 0;
    Valor soma;
    for (const LinhaFinalizado& l : linhas)
        if (l.selecionada) {
            ++n;
            soma += TextoToValor3Dec(QString(l.colunas[3]).remove('.'));
        }
    const QString s = ValorToTextoMilhar(3, soma);
    return n <= 1 ? QStringLiteral("1 abastecimento selecionado totalizando ") + s + QStringLiteral(" L/m3")
                  : QString::number(n) + QStringLiteral(" abastecimentos selecionados totalizando ") + s +
                        QStringLiteral(" L/m3");
}

QString ListaFinalizados::TotalEmReaisSelecionado() const {
    int n = 0;
    Valor soma;
    for (const LinhaFinalizado& l : linhas)
        if (l.selecionada) {
            ++n;
            soma += TextoToValor(l.colunas[5]);
        }
    const QString s = ValorToTextoMilhar(2, soma);
    return n <= 1 ? QStringLiteral("1 abastecimento selecionado totalizando R$ ") + s + '.'
                  : QString::number(n) + QStringLiteral(" abastecimentos selecionados totalizando R$ ") + s + '.';
}

void ListaFinalizados::LocalizeAbastecimentoPorValor(Valor valor) {
    if (lidas_.empty()) return;
    if (!(valor > Valor())) {
        linhas = lidas_;
        linhaAtual = 0;
        escrevaTotal();
        return;
    }
    std::vector<LinhaFinalizado> ordenadas = lidas_;
    std::stable_sort(ordenadas.begin(), ordenadas.end(), [](const LinhaFinalizado& a, const LinhaFinalizado& b) {
        return totalSemVirgula(a.colunas[5]).rightJustified(12, '0') < totalSemVirgula(b.colunas[5]).rightJustified(12, '0');
    });
    linhas = ordenadas;
    int melhor = 0;
    Valor menor;
    for (int i = 0; i < int(linhas.size()); ++i) {
        Valor d = TextoToValor(linhas[size_t(i)].colunas[5]) - valor;
        if (d < Valor()) d = -d;
        if (i == 0 || d < menor) {
            melhor = i;
            menor = d;
        }
    }
    for (LinhaFinalizado& l : linhas) l.selecionada = false;
    linhas[size_t(melhor)].selecionada = true;
    linhaAtual = melhor;
    escrevaTotal();
}

bool ListaFinalizados::ListeAbastecimentosRET() {
    if (BancoDeDados) return true;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Comunicando com o módulo de automação das bombas, aguarde..."));
    const bool veio = Qevo_AbastecimentoAll(true);
    e.ProcessandoFechar();
    if (!veio) {
        MostreMensagem(NaoRespondendoFinalizados);
        return false;
    }
    std::vector<AbastecimentoRET> lidos;
    if (!LeiaAbastecimentosRET(lidos, relogio().agora().date())) {
        MostreMensagem(QStringLiteral("Nenhum abastecimento pendente foi encontrado!"));
        return false;
    }
    QStringList livres;
    for (const AbastecimentoRET& a : lidos)
        if (!a.Baixado) livres << QString::number(a.Codigo);
    linhas.erase(std::remove_if(linhas.begin(), linhas.end(),
                                [&](const LinhaFinalizado& l) {
                                    return l.selecionada && !livres.contains(QString::number(l.codigo));
                                }),
                 linhas.end());
    escrevaTotal();
    return true;
}

bool ListaFinalizados::ListaDblClick() {
    if (!Habilitada || EmProcessamento) return false;
    Habilitada = false;
    EmProcessamento = true;
    const auto devolva = [this] {
        Habilitada = true;
        EmProcessamento = false;
        return false;
    };
    if (!ListeAbastecimentosRET()) return true;
    std::vector<LinhaFinalizado> escolhidas;
    for (const LinhaFinalizado& l : linhas)
        if (l.selecionada) escolhidas.push_back(l);
    if (escolhidas.empty() && !MultiSelecao && linhaAtual >= 0 && linhaAtual < int(linhas.size()))
        escolhidas.push_back(linhas[size_t(linhaAtual)]);
    TelaVendas* tela = telaVendas();
    if (Modo != ModoVenda || escolhidas.empty() || !tela) return devolva();
    EstadoMain& e = frmMain();
    for (const LinhaFinalizado& l : escolhidas) {
        const int32_t numero = l.colunas[0].toInt();
        if (!bicoNoTurnoFinalizados(numero)) {
            e.MostrarStatus({});
            MostreMensagem(QStringLiteral("ATENÇÃO\rO abastecimento selecionado do bico ") + l.colunas[0] +
                           QStringLiteral(" não poderá ser utilizado neste caixa!"));
            return true;
        }
        // The fueling is this sale's only while this till holds it: one another till or a
        // handheld terminal holds, or one already paid, is not sold here.
        if (ReserveParaEstePDV(l.codigo) != e.NumeroPDV ||
            MarqueAbastecimentoReservado(l.codigo) != e.NumeroPDV + TBDAut::BaseMarcacao) {
            MostreInformacao(QStringLiteral("ATENÇÃO\rEste abastecimento foi utilizado por outro PDV através da rede e "
                                            "não está mais diponível."));
            return true;
        }
        AbastecimentoVenda venda;
        venda.CodigoVendaBico = numero;
        venda.Quantidade = TextoToValor3Dec(QString(l.colunas[3]).remove('.'));
        venda.PrecoUnitario = TextoToValor3Dec(QString(l.colunas[4]).remove('.'));
        venda.Valor_ = TextoToValor(l.colunas[5]);
        venda.Encerrante = TextoToValor3Dec(QString(l.colunas[6]).remove('.'));
        venda.Hora = l.colunas[2].left(5);
        if (BancoDeDados) venda.Data = DiaSerialToData(l.colunas[7].toInt());
        venda.Chave = l.colunas[9].toLongLong();
        venda.CodigoGravacao = l.codigo;
        if (!tela->VendaAbastecimento(venda)) {
            // Refused by the screen, which said why: the fuelings already rung up stay.
            DesmarqueAbastecimento(l.codigo);
            TBDAut::instancia().SelecionarAbastecimento(l.codigo, TBDAut::Livre);
            tela->ClearItemFields();
            break;
        }
        TBDAut::instancia().RegistrarAlteracao();
    }
    return true;
}
