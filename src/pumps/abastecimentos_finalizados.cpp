#include "pumps/abastecimentos_finalizados.h"

#include "common/calendario.h"
#include "common/campos.h"
#include "common/config_ini.h"
#include "common/costuras.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "customers/fichas_arquivo.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/cache_bicos.h"
#include "pumps/comandos_automacao.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/operador.h"
#include "data/records/layouts_caixas.h"
#include "pumps/precos_bombas.h"
#include "pumps/varios_precos_bico.h"
#include "pumps/venda_abastecimentos.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "sales/seried/registro_notas_serie_d.h"
#include "sales/tela_vendas.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Up to this many records the list reads without showing its progress.
constexpr int LimiteSemProgressoFinalizados = 50;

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

int32_t numeroSemVirgula(const QString& t) { return TextoToInteiro(totalSemVirgula(t)); }

}  // namespace

ServicosFinalizados& servicosFinalizados() {
    static ServicosFinalizados s;
    return s;
}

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
    // With several prices per nozzle each fueling is priced on its own: one at a time.
    MultiSelecao = multiSelecao && !opcoesPrecosBombas().VariosPrecosPorBico;
    BancoDeDados = bancoDeDados;
    linhas.clear();
    if (modo == ModoVenda && bico > 0 && !bicoNoTurnoFinalizados(bico)) {
        e.MostrarStatus({});
        MostreMensagem(QStringLiteral("Este bico de abastecimento não está definido para ser utilizado por este caixa!"));
        return false;
    }
    const QString hexa = bico > 0 ? cacheBicos().BICOS_ReturnHexa(bico) : QString();
    // A fueling already on a consumption tab is not offered again.
    const QString excluidos = ListeFichasArquivo();
    const auto naFicha = [&](int32_t codigo) {
        return excluidos.contains(DelimitadorCampos + QString::number(codigo) + DelimitadorCampos);
    };
    // Every record read first: a long list shows how far the reading went.
    struct Lido {
        int32_t codigo = 0;
        QString hexa, hora;
        Valor ppl, volume, valor;
        int dia = 0;
        QStringList ocultas;  // the database's hidden columns
    };
    std::vector<Lido> lidos;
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
            Lido l;
            const QString origem = c("ORIGEM").texto();
            // Skipped below (value 0): never listed.
            const bool descartado = origem == QLatin1String("8") || origem == QLatin1String("9");
            const int32_t dia = c("DATA").inteiro(), minutos = c("HORA").inteiro();
            l.codigo = c("INDEXFIELD").inteiro();
            l.hexa = c("BICO").texto().left(5);
            l.ppl = c("PPL").valor();
            l.volume = c("VOLUME").valor();
            l.valor = descartado ? Valor() : c("VALOR").valor();
            l.dia = DiaSerialToData(dia).left(2).toInt();
            l.hora = MinutosToHora(minutos).left(5);
            l.ocultas = {ValorToTexto3Dec(c("ENCERRANTE").valor()), QString::number(dia), QString::number(minutos),
                         ValorToTextoLivre(c("CHAVE_ABASTECIMENTO").valor())};
            lidos.push_back(l);
        }
    } else {
        if (!Qevo_AbastecimentoAll(true)) {
            MostreMensagem(NaoRespondendoFinalizados);
            return false;
        }
        std::vector<AbastecimentoRET> ret;
        if (QString falha; !LeiaAbastecimentosRET(ret, relogio().agora().date(), &falha)) {
            MostreMensagem(falha.isEmpty() ? QStringLiteral("Nenhum abastecimento pendente foi encontrado!") : falha);
            return false;
        }
        for (const AbastecimentoRET& a : ret) {
            Lido l;
            l.codigo = a.Codigo;
            l.hexa = a.Hexa;
            l.ppl = a.Ppl;
            l.volume = a.Volume;
            l.valor = a.Valor_;
            l.dia = a.Dia;
            l.hora = a.Hora;
            lidos.push_back(l);
        }
    }
    const int quantidade = int(lidos.size());
    const bool progresso = quantidade > LimiteSemProgressoFinalizados;
    if (progresso) e.MostrarStatus(QStringLiteral("Lendo abastecimentos pendentes."));
    for (int i = 0; i < quantidade; ++i) {
        const Lido& a = lidos[size_t(i)];
        if (!(bico < 0 || (bico > 0 && a.hexa != hexa) || !(a.valor > Valor()) || naFicha(a.codigo))) {
            adicione(a.codigo, a.hexa, a.ppl, a.volume, a.valor, a.dia, a.hora);
            for (int k = 0; k < a.ocultas.size(); ++k) linhas.back().colunas[6 + k] = a.ocultas[k];
        }
        if (progresso)
            e.MostrarStatus(QStringLiteral("Lendo abastecimentos pendentes (") +
                            QString::number(int64_t(i + 1) * 100 / quantidade) + QStringLiteral("%)"));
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
    if (QString falha; !LeiaAbastecimentosRET(lidos, relogio().agora().date(), &falha)) {
        MostreMensagem(falha.isEmpty() ? QStringLiteral("Nenhum abastecimento pendente foi encontrado!") : falha);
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
    const ServicosFinalizados& s = servicosFinalizados();
    switch (Modo) {
    case ModoAfericao:
        if (escolhidas.empty() || !s.PreenchaAfericao) return devolva();
        s.PreenchaAfericao(escolhidas.front());
        return true;
    case ModoNotaConsumidor: {
        if (escolhidas.empty() || !s.PreenchaNotaConsumidor) return devolva();
        // A fueling already in an open document would be sold twice.
        const int32_t codigo = escolhidas.front().codigo;
        const TelaVendas* tela = telaVendas();
        if ((tela && tela->CodigosAutomacaoCupom().contains(DelimitadorCampos + QString::number(codigo) +
                                                            DelimitadorCampos)) ||
            (s.AbastecimentoNaNotaConsumidor && s.AbastecimentoNaNotaConsumidor(codigo))) {
            MostreMensagem(QStringLiteral("ATENÇÃO\r\rO abastecimento selecionado já foi lançado no documento em "
                                          "aberto!"));
            return devolva();
        }
        s.PreenchaNotaConsumidor(escolhidas.front());
        return true;
    }
    case ModoCupomAutomatico:
        if (escolhidas.empty()) return devolva();
        return emitaCupomAutomatico(escolhidas);
    default:
        break;
    }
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
        int32_t dono = ReserveParaEstePDV(l.codigo);
        if (dono != e.NumeroPDV || (dono = MarqueAbastecimentoReservado(l.codigo)) != e.NumeroPDV + TBDAut::BaseMarcacao) {
            MostreInformacao(AvisoAbastecimentoIndisponivel(dono));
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
        // A special price the operator picks for the nozzle replaces the pump's, on the measured litres.
        if (Valor especial; EscolhaPrecoBico(numero, true, venda.Quantidade, venda.PrecoUnitario, especial) &&
                            especial != venda.PrecoUnitario) {
            venda.PrecoUnitario = especial;
            venda.Valor_ = ArredondeValor(2, especial.vezes(venda.Quantidade));
        }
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

bool ListaFinalizados::emitaCupomAutomatico(const std::vector<LinhaFinalizado>& escolhidas) {
    const ServicosFinalizados& s = servicosFinalizados();
    const auto devolva = [this] {
        Habilitada = true;
        EmProcessamento = false;
        return false;
    };
    if (!s.CaixaSelecionado) {
        devolva();
        MostreMensagem(QStringLiteral("Operação ilegal de Venda! Procedimento cancelado."));
        return true;
    }
    const int32_t caixa = s.CaixaSelecionado();
    if (caixa <= 0) {
        MostreMensagem(QStringLiteral("Selecione um caixa válido para lançamento deste cupom!"));
        devolva();
        return true;
    }
    RegCaixaTotal turno;
    if (!CaixaTotalAberto(caixa, turno)) {
        MostreMensagem(QStringLiteral("Erro ao ler informações sobre o caixa aberto!"));
        return true;
    }
    const QString bicosTurno = BicosDoTurno(turno);
    QString codigos;
    int quantidade = 0;
    int32_t produtoAnterior = -1;
    for (const LinhaFinalizado& l : escolhidas) {
        RegBico bico;
        const bool encontrado = ReturnBico_ByCodigoVenda(l.colunas[0].toInt(), bico);
        // Only the fuelings of the shift's nozzles go into its coupon.
        if (encontrado && bicosTurno.contains('[' + QString::number(bico.leia<"INDEXFIELD">()) + ']')) {
            codigos += DelimitadorCampos + QString::number(l.codigo) + DelimitadorCampos;
            ++quantidade;
        }
        if (s.UmCombustivelPorCupom) {
            const int32_t produto = encontrado ? bico.leia<"CodProduto">() : 0;
            if (produtoAnterior >= 0 && produto != produtoAnterior) {
                MostreMensagem(QStringLiteral("Não é permitido registrar a venda de mais de um tipo de combustível no "
                                              "mesmo cupom fiscal!"));
                return true;
            }
            produtoAnterior = produto;
        }
    }
    if (quantidade == 0) {
        MostreMensagem(QStringLiteral("Nenhum abastecimento pertencente ao caixa corrente foi selecionado!"));
        return true;
    }
    if (quantidade > 30) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rLimite máximo de abastecimentos por cupom = 30. Venda não autorizada!"));
        return true;
    }
    EmitaBipe();
    const QString pergunta = quantidade == 1 ? QStringLiteral("Confirma impressão do abastecimento selecionado?")
                                             : QStringLiteral("Confirma impressão dos ") + QString::number(quantidade) +
                                                   QStringLiteral(" abastecimentos selecionados?");
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), pergunta, mtWarning, 0, mrYes, mbYes | mbNo) != mrYes)
        return devolva();
    QString descricao;
    const int32_t forma = ReturnFormaDinheiro(descricao);
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(quantidade == 1
                                   ? QStringLiteral("Emitindo cupom fiscal com o abastecimento selecionado, aguarde...")
                                   : QStringLiteral("Emitindo cupom fiscal com os ") + QString::number(quantidade) +
                                         QStringLiteral(" abastecimentos selecionados, aguarde..."));
    e.MostrarStatus(QStringLiteral("Processando, aguarde..."));
    const int resultado = s.EmitaCupomAbastecimento ? s.EmitaCupomAbastecimento(caixa, forma, LimparValores, codigos) : -1;
    e.MostrarStatus({});
    e.ProcessandoFechar();
    if (resultado != 0) {
        MostreMensagem(QStringLiteral("Erro ao emitir cupom fiscal automaticamente!"));
        return devolva();
    }
    return true;
}

void CarregueConfigEssoCard(const QStringList& config) {
    ServicosFinalizados& s = servicosFinalizados();
    const QString secao = QStringLiteral("EssoCard - Configuracoes");
    const QString ativo = LeiaINI(secao, QStringLiteral("Ativo"), config).trimmed();
    s.EssoCardHabilitado = !ativo.isEmpty() && ativo.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    QString pasta = LeiaINIOriginal(secao, QStringLiteral("Pasta comunicacao"), config).trimmed().left(250);
    if (!pasta.isEmpty() && !pasta.endsWith(u'/') && !pasta.endsWith(u'\\')) pasta += QDir::separator();
    s.EssoCardPasta = pasta;
    s.EssoCardControle = 1;
    s.EssoCardConfigurado = true;
}

bool ListaFinalizados::TransacaoEssoCard() {
    ServicosFinalizados& s = servicosFinalizados();
    if (!s.EssoCardHabilitado) {
        MostreMensagem(QStringLiteral("Transação EssoCARD não habilitada!"));
        return false;
    }
    std::vector<const LinhaFinalizado*> escolhidas;
    for (const LinhaFinalizado& l : linhas)
        if (l.selecionada) escolhidas.push_back(&l);
    if (escolhidas.empty()) {
        MostreMensagem(QStringLiteral("Selecione um abastecimento válido para transação EssoCARD!"));
        return false;
    }
    if (escolhidas.size() > 1) {
        MostreMensagem(QStringLiteral("Para transação EssoCARD, selecione um abastecimento por vez!"));
        return false;
    }
    QString descricao;
    const int32_t forma = ReturnFormaEssoCard(descricao);
    if (forma <= 0) {
        MostreMensagem(QStringLiteral("Forma de pagamento \"ESSOCARD\" não encontrada! Transação indisponível!"));
        return false;
    }
    // The list must be free, and the fueling still pending once the list is read again.
    if (!Habilitada || EmProcessamento || !ListeAbastecimentosRET()) return false;
    const auto escolhida =
        std::find_if(linhas.begin(), linhas.end(), [](const LinhaFinalizado& l) { return l.selecionada; });
    if (escolhida == linhas.end()) return false;
    const LinhaFinalizado linha = *escolhida;
    if (!s.VendaEssoCard) {
        AviseFuncionalidadeAusente(QString::fromUtf8(FuncionalidadeEssoCard));
        return false;
    }
    if (!s.VendaEssoCard(linha)) return false;
    return EmitaCupomEssoCard(linha, forma);
}

bool ListaFinalizados::EmitaCupomEssoCard(const LinhaFinalizado& linha, int32_t forma) {
    ServicosFinalizados& s = servicosFinalizados();
    const QString arquivo =
        encontreArquivo(s.EssoCardPasta, QStringLiteral("RESP") + IntToStrZeros(3, linha.colunas[0].toInt()) + ".TXT");
    QStringList resposta;
    if (!CarregueArquivoTexto(arquivo, resposta) || resposta.isEmpty()) {
        MostreMensagem(QStringLiteral("Não houve resposta da transação!"));
        return false;
    }
    const QString r = resposta.front();
    const auto campo = [&r](int posicao, int largura) { return TextoToInteiro(r.mid(posicao - 1, largura)); };
    const int32_t numeroECF = campo(42, 3), cupom = campo(45, 8);
    const char* falha = nullptr;
    if (cupom <= 0) falha = "Número do cupom fiscal emitido na transação EssoCARD inválido!";
    else if (campo(53, 6) + 1 != s.EssoCardControle)
        falha = "Número de controle da transação entre PEMU e EssoCARD incompatível!";
    else if (campo(1, 2) != linha.colunas[0].toInt())
        falha = "Ponto de abastecimento retornado pela transação EssoCARD diferente do selecionado!";
    else if (campo(10, 8) != numeroSemVirgula(linha.colunas[3]))
        falha = "Volume do abastecimento retornado pela transação EssoCARD diferente do selecionado!";
    else if (campo(18, 6) != numeroSemVirgula(linha.colunas[4]))
        falha = "Preço de venda do abastecimento retornado pela transação EssoCARD diferente do selecionado!";
    else if (campo(24, 8) != numeroSemVirgula(linha.colunas[5]))
        falha = "Valor do abastecimento retornado pela transação EssoCARD diferente do selecionado!";
    if (falha) {
        MostreMensagem(QString::fromUtf8(falha));
        return false;
    }
    // The coupon the EssoCARD printer issued is stored as this till's, under that printer.
    QFile::remove(arquivo);
    s.EssoCardNumeroECF = numeroECF;
    s.EssoCardNumeroCupom = cupom;
    EstadoMain& e = frmMain();
    const int porta = e.PortaECF;
    const int32_t terminal = e.NumeroPDV;
    s.EmissaoEssoCard = true;
    e.PortaECF = 0;
    e.NumeroPDV = numeroECF;
    e.MostrarStatus(QStringLiteral("Processando, aguarde..."));
    const int32_t caixa = s.CaixaSelecionado ? s.CaixaSelecionado() : 0;
    const int resultado =
        s.EmitaCupomAbastecimento
            ? s.EmitaCupomAbastecimento(caixa, forma, false,
                                        DelimitadorCampos + QString::number(linha.codigo) + DelimitadorCampos)
            : -1;
    e.PortaECF = porta;
    e.NumeroPDV = terminal;
    s.EmissaoEssoCard = false;
    e.MostrarStatus({});
    e.ProcessandoFechar();
    if (resultado != 0) {
        DesbloqueieTecladoMouse();
        MostreMensagem(QStringLiteral("Erro ao registrar cupom fiscal ESSOCARD!"));
        Habilitada = true;
        EmProcessamento = false;
        return false;
    }
    return true;
}

bool PreenchaNotaSerieD(RegistroNotasSerieD& registro, const LinhaFinalizado& linha) {
    const auto quantia = [&linha](int coluna) { return TextoToValor3Dec(QString(linha.colunas[coluna]).remove('.')); };
    return registro.PreenchaAbastecimento(linha.codigo, quantia(3), linha.colunas[7].toInt(), linha.colunas[8].toInt(),
                                          quantia(6), TextoToValor(QString(linha.colunas[5]).remove('.')));
}

void AbraAbastecimentosNotaSerieD(RegistroNotasSerieD& registro, int32_t bico) {
    // Only the database knows a fueling's totalizer, day and time, which the invoice keeps.
    if (!frmMain().BDAutConectado) return;
    ServicosFinalizados& s = servicosFinalizados();
    s.PreenchaNotaConsumidor = [&registro](const LinhaFinalizado& l) { PreenchaNotaSerieD(registro, l); };
    s.AbastecimentoNaNotaConsumidor = [&registro](int32_t codigo) {
        for (const RegistroNotasSerieD::ItemEditado& i : registro.itens())
            if (i.item.abastecimento == codigo) return true;
        return false;
    };
    ExibaAbastecimentosPendentes(bico, ListaFinalizados::ModoNotaConsumidor, true, false, false);
    s.PreenchaNotaConsumidor = nullptr;
    s.AbastecimentoNaNotaConsumidor = nullptr;
}
