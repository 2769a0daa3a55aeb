#include "closing/encerrantes_turno.h"

#include "data/records/layouts_afericao.h"
#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/senha_master.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_caixas.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"
#include "pumps/automacao_bicos.h"

#include <QDir>
#include <QMap>

#include <algorithm>

namespace {

const QChar FeEncerrantes(0xFE);

// The typed line of a nozzle: "[" + 8-digit key + "]".
QString prefixoDigitado(int32_t index) { return u'[' + IntToStrZeros(8, index) + u']'; }

// Right-aligned in the box's width, never cut.
QString alinhadoEncerrante(const QString& t, int largura) { return t.rightJustified(largura, u' '); }
QString textoEncerrante(Valor v) { return alinhadoEncerrante(ValorToTextoMilhar(3, v), 15); }

}  // namespace

Valor LitrosEntreEncerrantes(Valor inicial, Valor atual, Valor maximo) {
    return inicial > atual ? (maximo - inicial) + atual : atual - inicial;
}

Valor TotalAferidoBico(int32_t turno, int32_t bico) {
    auto a = abraArquivoRegistros(caminho(frmMain().PastaPDV, QStringLiteral("AFERICAO.DAT")), RegAfericao::Tamanho,
                                  ModoAbertura::Leitura);
    if (!a) return {};
    RegAfericao r;
    const int32_t primeiro = BusqueRegistroPorChave(*a, turno, r);
    if (primeiro == -1) return {};
    if (primeiro < 0) {
        MostreMensagem(QStringLiteral("Erro em Disco no Arquivo AFERICAO.DAT"));
        return {};
    }
    Valor total;
    for (int64_t i = primeiro; i < a->quantidade(); ++i) {
        if (!a->posicione(i) || !a->leia(r.dados())) {
            MostreMensagem(QStringLiteral("Erro em Disco no Arquivo AFERICAO.DAT"));
            return {};
        }
        if (r.chave() != turno) break;
        if (r.leia<"BICO">() == bico) total += r.leia<"VOLUME">();
    }
    return total;
}

bool SemCuponsGravados() {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("select first 1 INDEXFIELD from CUPOM_MAIN"));
    return BD().FB_OpenQuery(*q) && q->eof();
}

bool GraveBicosCaixa(int32_t turno, const QString& bicos) {
    ConsultaCaixa q;
    const QString sql = QStringLiteral("UPDATE CAIXAS_TOTAL SET BICOS=:BICOS WHERE INDEXFIELD=:CODIGO");
    if (q.crie()) {
        q.prepare(sql, {{"BICOS", bicos}, {"CODIGO", turno}});
        if (q.executeProtegido() && q->linhasAfetadas() > 0) return true;
    }
    frmMain().BDLog(QString::fromUtf8("Erro SQL ao atualizar dados na tabela CAIXAS_TOTAL! Informe ao responsável pela "
                                      "informática sobre este problema! ") +
                        sql + u' ' + q.erro(),
                    true);
    return false;
}

bool EncerrantesTurno::Execute(int32_t turno) {
    EstadoMain& e = frmMain();
    e.MostrarStatus(QString::fromUtf8("Obtendo informações do caixa, aguarde..."));
    RegCaixaTotal t;
    RegCaixa caixa;
    if (!CaixaTotalAberto(turno, t) || !LeiaRegCaixa(t.leia<"CAIXA">(), caixa)) {
        e.MostrarStatus({});
        MostreMensagem(QString::fromUtf8("Não foi possível abrir as informações do caixa solicitado!"));
        return false;
    }
    FuncionarioCaixa responsavel;
    if (!cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), responsavel)) {
        e.MostrarStatus({});
        MostreMensagem(QString::fromUtf8("Não foi possível abrir as informações do funcionário responsável pelo caixa solicitado!"));
        return false;
    }
    Turno = turno;
    Caixa = caixa.leia<"DESCRICAO">();
    Responsavel = responsavel.Nome;
    implantacao_ = SemCuponsGravados();
    const bool ok = carregueLinhas();
    e.MostrarStatus({});
    if (!ok) return false;
    if (!Linhas.isEmpty()) Selecione(0);
    return true;
}

void EncerrantesTurno::AtualizeLista() {
    RegCaixaTotal t;
    if (!CaixaTotalAberto(Turno, t)) {
        MostreMensagem(QString::fromUtf8("Não foi possível abrir as informações do caixa solicitado!"));
        return;
    }
    carregueLinhas();
    Selecione(Linhas.isEmpty() ? -1 : qBound(0, selecionada_, int(Linhas.size()) - 1));
}

bool EncerrantesTurno::carregueLinhas() {
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(Turno, t)) return false;
    QString lista = BicosDoTurno(t);
    Linhas.clear();
    Selecionadas.clear();
    if (lista.isEmpty()) {
        avise();
        return true;
    }
    const EstadoMain& e = frmMain();
    if (!abraArquivoRegistros(caminho(e.PastaDados, QString::fromLatin1(ArquivoBicos)), RegBico::Tamanho, ModoAbertura::Leitura)) {
        MostreMensagem(QString::fromUtf8("Arquivo principal de bicos não foi encontrado!"));
        return false;
    }
    if (!abraArquivoRegistros(caminho(e.PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho, ModoAbertura::Leitura)) {
        MostreMensagem(QString::fromUtf8("Arquivo de produtos não foi encontrado!"));
        return false;
    }
    for (int fim = int(lista.indexOf(u']')); fim >= 0; fim = int(lista.indexOf(u']'))) {
        const QString peca = lista.left(fim + 1).mid(1).chopped(1);
        lista.remove(0, fim + 1);
        bool numero = !peca.isEmpty();
        for (QChar c : peca) numero = numero && c.isDigit();
        if (!numero) continue;
        RegBico b;
        if (!ReturnBico_ByIndex(peca.toInt(), b) || b.chave() != peca.toInt()) {
            MostreMensagem(QString::fromUtf8("Não foi possível ler informações do bico com código de BD:") + peca +
                           QStringLiteral("\rEste bico foi eliminado fisicamente do banco de dados!"));
            continue;
        }
        LinhaEncerranteTurno l;
        l.Index = b.chave();
        l.Codigo = b.leia<"CodigoVenda">();
        l.Identificacao = b.leia<"Identificacao">().trimmed();
        l.Hexa = b.leia<"Hexa">();
        RegProduto p;
        if (ReturnProdutoMain_ByIndex(b.leia<"CodProduto">(), p)) {
            l.Produto = p.leia<"DESCRICAO">().trimmed();
            l.Preco = p.leia<"VENDAFINAL">();
            l.Sigla = ReturnSiglaUnidade(p.leia<"UNIDADE">());
        }
        l.Inicial = b.leia<"EncerranteInicial">();
        l.Atual = b.leia<"EncerranteAtual">();
        l.Maximo = b.leia<"EncerranteMaximo">();
        l.Afericao = TotalAferidoBico(Turno, l.Index);
        l.Vendidos = LitrosEntreEncerrantes(l.Inicial, l.Atual, l.Maximo) - l.Afericao;
        Linhas << l;
    }
    avise();
    return true;
}

bool EncerrantesTurno::automacao() const { return frmMain().Config.LeituraBombasAtiva; }

void EncerrantesTurno::Selecione(int linha) {
    selecionada_ = linha >= 0 && linha < Linhas.size() ? linha : -1;
    Real.clear();
    Litros.clear();
    Total.clear();
    DicaLitros.clear();
    DicaTotal.clear();
    TotalNegativo = false;
    if (selecionada_ < 0) {
        Bico.clear();
        Venda.clear();
        Atual.clear();
        avise();
        return;
    }
    const LinhaEncerranteTurno& l = Linhas[selecionada_];
    Bico = l.Identificacao;
    Venda = ValorToTexto3Dec(l.Preco);
    Atual = textoEncerrante(l.Atual);
    CalculeDiferenca(l.Index);
}

void EncerrantesTurno::RealExit(const QString& texto) {
    if (!texto.trimmed().isEmpty() && selecionada_ >= 0) {
        const Valor v = TextoToValor(TireEspacos(texto).remove(u'.'));
        Real = textoEncerrante(v);
        if (v >= Valor()) {
            const QString prefixo = prefixoDigitado(Linhas[selecionada_].Index);
            Digitados.erase(std::remove_if(Digitados.begin(), Digitados.end(),
                                           [&prefixo](const QString& d) { return d.startsWith(prefixo); }),
                            Digitados.end());
            Digitados << prefixo + Real;
        }
    }
    if (selecionada_ >= 0) CalculeDiferenca(Linhas[selecionada_].Index);
}

void EncerrantesTurno::CalculeDiferenca(int32_t index) {
    Litros.clear();
    Total.clear();
    DicaLitros.clear();
    DicaTotal.clear();
    TotalNegativo = false;
    if (Digitados.isEmpty()) {
        avise();
        return;
    }
    RegBico b;
    if (!ReturnBico_ByIndex(index, b)) {
        MostreMensagem(QString::fromUtf8("Não foi possível ler informações adicionais necessárias para o cálculo da "
                                         "diferença dos encerrantes no cadastro de bicos!"));
        avise();
        return;
    }
    const QString prefixo = prefixoDigitado(index);
    for (const QString& d : std::as_const(Digitados)) {
        if (!d.startsWith(prefixo)) continue;
        Real = d.mid(prefixo.size());
        const Valor real = TextoToValor(TireEspacos(Real).remove(u'.'));
        const Valor atual = b.leia<"EncerranteAtual">();
        // Far below the current totalizer the pump's counter went round.
        const Valor litros = real < atual - Valor::deInteiro(30000) ? real + (b.leia<"EncerranteMaximo">() - atual) : real - atual;
        Litros = alinhadoEncerrante(ValorToTexto3Dec(litros), 13);
        DicaLitros = ValorToTexto3Dec(litros) + QStringLiteral(" Litros");
        const Valor dinheiro = ArredondeValor(2, litros.vezes(TextoToValor(Venda)));
        Total = alinhadoEncerrante(ValorToTextoMilhar(2, dinheiro), 10);
        DicaTotal = QStringLiteral("R$ ") + ValorToTextoMilhar(2, dinheiro);
        TotalNegativo = dinheiro < Valor();
        break;
    }
    avise();
}

void EncerrantesTurno::LeiaEncerrantesAutomacao(bool todos) {
    if (!automacao()) return;
    QList<int> linhas;
    if (todos)
        for (int i = 0; i < Linhas.size(); ++i) linhas << i;
    else
        linhas = Selecionadas.isEmpty() && selecionada_ >= 0 ? QList<int>{selecionada_} : Selecionadas;
    Selecionadas.clear();
    std::sort(linhas.begin(), linhas.end());
    if (linhas.isEmpty()) return;
    EstadoMain& e = frmMain();
    for (int i : std::as_const(linhas)) {
        if (i < 0 || i >= Linhas.size()) continue;
        Selecione(i);
        e.ProcessandoAbrirSemBarra(QStringLiteral("Lendo encerrante do bico ") + QString::number(Linhas[i].Codigo) +
                                   QStringLiteral(", aguarde..."));
        Valor encerrante;
        if (!Qevo_ReturnEncerranteLinha(Linhas[i].Codigo, encerrante)) encerrante = Valor();
        RealExit(ValorToTexto3Dec(encerrante));
        if (LeituraInterrompida && LeituraInterrompida()) break;
    }
    e.ProcessandoFechar();
    e.MostrarStatus({});
}

bool EncerrantesTurno::ImplanteEncerrantes() {
    if (!implantacao_) return false;
    if (Digitados.isEmpty()) {
        MostreMensagem(QStringLiteral("Nenhum encerrante real foi digitado!"));
        return false;
    }
    if (!ConfirmeSenhaMaster(QString::fromUtf8("Implantação de encerrante (MASTER)"))) return false;
    EmitaBipe();
    if (MostreDialogoMensagem(QString::fromUtf8("Implantação de encerrantes"),
                              QString::fromUtf8("Confirma implantação dos encerrantes para os valores capturados?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    QList<RegBico> bicos;
    if (!ListeRegistrosBicos(bicos)) {
        MostreErro(QString::fromUtf8("Arquivo de bicos não encontrado!"));
        return false;
    }
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QStringLiteral("Atualizando encerrantes, aguarde..."));
    for (int n = 0; n < bicos.size(); ++n) {
        e.ProcessandoProgresso(int((n + 1) * 100 / bicos.size()));
        RegBico b = bicos[n];
        if (b.leia<"DELETED">()) continue;
        const QString prefixo = prefixoDigitado(b.chave());
        const auto d = std::find_if(Digitados.cbegin(), Digitados.cend(), [&prefixo](const QString& l) { return l.startsWith(prefixo); });
        if (d == Digitados.cend()) continue;
        const Valor valor = TextoToValor(TireEspacos(d->mid(prefixo.size())).remove(u'.'));
        const Valor inicial = b.leia<"EncerranteInicial">();
        if (inicial != b.leia<"EncerranteAtual">() && valor >= inicial) {
            b.grave<"EncerranteAtual">(valor);
        } else {
            b.grave<"EncerranteInicial">(valor);
            b.grave<"EncerranteAtual">(valor);
        }
        const QString identificacao = b.leia<"Identificacao">().trimmed();
        if (AltereBico(b) != ResultadoAlteracaoBico::Gravado)
            MostreErro(QStringLiteral("Erro de gravação em disco no arquivo \"BICOS.DAT\" ao atualizar encerrante do bico \"") +
                       identificacao + QStringLiteral("\". Tecle ENTER para continuar."));
        e.GravarLogNomeado(QStringLiteral("IMPLANTACAO"),
                           QStringLiteral("IMPLANTACAO DE ENCERRANTE DO BICO ") + QString::number(b.leia<"CodigoVenda">()) +
                               QStringLiteral(" (HEXA ") + b.leia<"Hexa">() + QStringLiteral(") - ") + identificacao +
                               QStringLiteral(" : ") + ValorToTextoMilhar(3, b.leia<"EncerranteInicial">()));
    }
    e.ProcessandoFechar();
    MostreMensagem(QStringLiteral("Encerrantes atualizados!"));
    return true;
}

void EncerrantesTurno::GraveEncerrantesDigitados() {
    QStringList linhas{ReturnDataAtual() + ReturnHoraAtual(), IntToStrZeros(8, Turno)};
    for (const QString& d : std::as_const(Digitados)) {
        const QString valor = d.mid(10);
        if (TextoToValor(TireEspacos(valor).remove(u'.')) == Valor()) continue;
        linhas << FeEncerrantes + d.mid(1, 8) + FeEncerrantes + FeEncerrantes + valor + FeEncerrantes;
    }
    if (linhas.size() < 3) return;
    QDir().mkpath(frmMain().PastaTemp);
    SaveFileFromStringList(caminho(frmMain().PastaTemp, QStringLiteral("DIGITADO.ENC")), linhas);
}

QList<ResumoCombustivelTurno> EncerrantesTurno::MonteResumoCombustiveis() const {
    QMap<QPair<QString, int64_t>, ResumoCombustivelTurno> grupos;
    for (const LinhaEncerranteTurno& l : Linhas) {
        ResumoCombustivelTurno& r = grupos[{l.Produto, l.Preco.bruto()}];
        r.Produto = l.Produto;
        r.Sigla = l.Sigla;
        r.Preco = l.Preco;
        r.Litros += l.Vendidos + l.Afericao;
    }
    return grupos.values();
}

void EncerrantesTurno::ExcluaBicoCaixa() {
    if (selecionada_ < 0) {
        MostreMensagem(QString::fromUtf8("Selecione um bico válido!"));
        return;
    }
    const LinhaEncerranteTurno& l = Linhas[selecionada_];
    if (l.Atual != l.Inicial || l.Vendidos > Valor() || l.Afericao > Valor()) {
        MostreMensagem(QString::fromUtf8("Este bico NÃO pode ser excluído do caixa por já ter movimento registrado!"));
        return;
    }
    Linhas.removeAt(selecionada_);
    QString bicos;
    for (const LinhaEncerranteTurno& r : std::as_const(Linhas)) bicos += u'[' + QString::number(r.Index) + u']';
    Selecione(Linhas.isEmpty() ? -1 : qMin(selecionada_, int(Linhas.size()) - 1));
    EstadoMain& e = frmMain();
    e.MostrarStatus(QString::fromUtf8("Excluíndo bico do caixa, aguarde..."));
    GraveBicosCaixa(Turno, bicos);
    e.MostrarStatus({});
}

bool EncerrantesTurno::FormKeyDown(int tecla, Qt::KeyboardModifiers modificadores) {
    const Qt::KeyboardModifiers mods = modificadores & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (tecla == Qt::Key_S && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (ImplanteEncerrantes()) fechado_ = true;
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    switch (tecla) {
    case Qt::Key_Escape: fechado_ = true; return true;
    case Qt::Key_Insert:
        if (InsiraBicos) InsiraBicos(Turno);
        return true;
    case Qt::Key_Delete: ExcluaBicoCaixa(); return true;
    case Qt::Key_F5:
        if (automacao()) LeiaEncerrantesAutomacao(false);
        return true;
    case Qt::Key_F10:
        if (automacao()) LeiaEncerrantesAutomacao(true);
        return true;
    default: return false;
    }
}

void EncerrantesTurno::FormClose() {
    EstadoMain& e = frmMain();
    e.MostrarStatus(QStringLiteral("Fechando, aguarde..."));
    GraveEncerrantesDigitados();
    e.MostrarStatus({});
}
