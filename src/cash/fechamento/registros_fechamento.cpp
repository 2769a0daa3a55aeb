#include "cash/fechamento/registros_fechamento.h"

#include "cash/fechamento/partes_fechamento.h"
#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/layouts_bicos.h"
#include "data/records/layouts_produtos.h"
#include "data/records/registros_ordenados.h"

#include <cstring>

namespace {

QChar separadorFech() { return QChar(0xFE); }

void logAvisoFechamento(const QString& texto) {
    frmMain().SystemLog(texto);
    TfrmMyTimerDialog::MostreDialogo(QString::fromUtf8("ATENÇÃO"), texto, bdOk, mrOk, 0, 10, mrOk);
}

// "[<key>]<value>" into its two halves; false for a line without a numeric key. temValor: the line
// holds a value (a nozzle the closing could not read has only its key).
bool separeLinhaEncerrante(const QString& linha, int32_t& chave, Valor& valor, bool& temValor) {
    const int fim = linha.indexOf(QLatin1Char(']'));
    if (!linha.startsWith(QLatin1Char('[')) || fim < 2) return false;
    const QString texto = linha.mid(1, fim - 1);
    if (!SoDigitos(texto)) return false;
    chave = texto.toInt();
    const QString resto = linha.mid(fim + 1).trimmed();
    temValor = !resto.isEmpty();
    valor = TextoToValor3Dec(resto);
    return true;
}

Valor precoProduto(int32_t produto) {
    auto a = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("PRODUTOS.DAT")), RegProduto::Tamanho,
                                  ModoAbertura::Leitura);
    RegProduto p;
    if (!a || produto <= 0 || BusqueRegistroPorChave(*a, produto, p) < 0) return {};
    return p.leia<"VENDAFINAL">();
}

}  // namespace

QString ArquivoEncerrantesCaixa() { return caminho(frmMain().PastaPDV, QStringLiteral("CAIXAS_ENCERRANTES.DAT")); }
QString ArquivoMedicoesTanques() { return caminho(frmMain().PastaPDV, QStringLiteral("W6169162.DAT")); }

GravacaoEncerrante AtualizeEncerranteCaixa(const RegEncerranteCaixa& novo) {
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QString::fromUtf8("Pesquisando por registro de encerrante, aguarde..."));
    GravacaoEncerrante resultado = GravacaoEncerrante::Falhou;
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(ArquivoEncerrantesCaixa(), RegEncerranteCaixa::Tamanho, ModoAbertura::LeituraEscrita,
                                  &falha);
    if (!a && falha == FalhaAbertura::Ausente) resultado = GravacaoEncerrante::Ausente;
    if (a && a->tomeParaMudanca()) {
        const int32_t turno = novo.leia<"CodigoCaixa">();
        const int64_t n = a->quantidade();
        RegEncerranteCaixa r;
        int32_t p = n < 0 ? -3 : BusqueRegistroPorChave(*a, turno, r);
        // A search or read that failed is not a shift without a record: inserting then would
        // give the nozzle two.
        resultado = p == -1 ? GravacaoEncerrante::Ausente : GravacaoEncerrante::Falhou;
        for (; p >= 0; ++p) {
            if (p >= n) {
                resultado = GravacaoEncerrante::Ausente;
                break;
            }
            if (!a->posicione(p) || !a->leia(r.dados())) break;
            if (r.chave() != turno) {
                resultado = GravacaoEncerrante::Ausente;
                break;
            }
            if (n > 0) e.ProcessandoProgresso(int(p * 100 / n));
            if (r.leia<"CodigoPemu">() != novo.leia<"CodigoPemu">()) continue;
            e.ProcessandoAbrir(QString::fromUtf8("Atualizando o registro de encerrante, aguarde..."));
            r.grave<"EncerranteSistema">(novo.leia<"EncerranteSistema">());
            r.grave<"EncerranteFinal">(novo.leia<"EncerranteFinal">());
            r.grave<"PrecoUnitario">(novo.leia<"PrecoUnitario">());
            if (a->posicione(p) && a->grave(r.dados()) && a->sincronize()) resultado = GravacaoEncerrante::Gravado;
            break;
        }
    }
    a.reset();
    e.ProcessandoFechar();
    return resultado;
}

bool InsiraRegistroEncerranteCaixa(const RegEncerranteCaixa& registro) {
    return registro.chave() > 0 && GraveRegistroOrdenado(ArquivoEncerrantesCaixa(), registro, true) == 0 &&
           SincronizeArquivoRegistros(ArquivoEncerrantesCaixa(), RegEncerranteCaixa::Tamanho);
}

bool LeiaEncerrantesDoCaixa(int32_t turno, QList<RegEncerranteCaixa>& lista) {
    lista.clear();
    return LeiaRegistrosDaChave<RegEncerranteCaixa>(ArquivoEncerrantesCaixa(), turno,
                                                    [&lista](const RegEncerranteCaixa& r) { lista << r; });
}

QList<RegEncerranteCaixa> EncerrantesDoCaixa(int32_t turno) {
    QList<RegEncerranteCaixa> lista;
    if (!LeiaEncerrantesDoCaixa(turno, lista))
        MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo ") + frmMain().PastaPDV +
                       QStringLiteral("CAIXAS_ENCERRANTES.DAT! Tecle ENTER para continuar."));
    return lista;
}

bool GraveEncerrantesFinais(int32_t turno, const QStringList& linhas) {
    if (linhas.isEmpty()) return true;
    const QString arquivoBicos = caminho(frmMain().PastaDados, QStringLiteral("BICOS.DAT"));
    // What an earlier attempt wrote decides what the nozzles held: unread, nothing may move.
    QList<RegEncerranteCaixa> gravados;
    if (!LeiaEncerrantesDoCaixa(turno, gravados)) {
        frmMain().SystemLog(
            QString::fromUtf8("Erro de leitura em disco no arquivo \\PDV\\CAIXAS_ENCERRANTES.DAT ao gravar os encerrantes finais!"));
        return false;
    }
    bool todos = true;
    for (const QString& linha : linhas) {
        int32_t chave = 0;
        Valor valor;
        bool temValor = false;
        if (!separeLinhaEncerrante(linha, chave, valor, temValor)) continue;
        RegBico bico;
        int32_t posicao = -1;
        {
            auto a = abraArquivoRegistros(arquivoBicos, RegBico::Tamanho, ModoAbertura::Leitura);
            if (!a) return false;
            posicao = BusqueRegistroPorChave(*a, chave, bico);
        }
        if (posicao < 0) {
            logAvisoFechamento(QString::fromUtf8("FECHAMENTO DE CAIXA: Não foi possível atualizar o encerrante do "
                                                 "bico de código BD: ") +
                               QString::number(chave));
            // A nozzle that could not be read is not a nozzle taken out: the shift waits for it.
            if (posicao < -1) todos = false;
            continue;
        }
        // A nozzle of the file the closing could not read has no final totalizer: never a zero.
        if (!temValor) {
            frmMain().SystemLog(QString::fromUtf8("FECHAMENTO DE CAIXA: encerrante final do bico de código BD ") +
                                QString::number(chave) + QString::fromUtf8(" não informado: o caixa não foi fechado."));
            todos = false;
            continue;
        }
        Valor inicial = bico.leia<"EncerranteInicial">();
        Valor sistema = bico.leia<"EncerranteAtual">();
        // The shift's record is written before the nozzle moves: one that an attempt of this
        // closing cut short left behind keeps what the nozzle held before it.
        const RegEncerranteCaixa* anterior = nullptr;
        for (const RegEncerranteCaixa& g : gravados)
            if (g.leia<"CodigoPemu">() == bico.leia<"CodigoPemu">()) anterior = &g;
        const bool movido = anterior && anterior->leia<"EncerranteFinal">() == sistema && inicial == sistema;
        if (movido) {
            inicial = anterior->leia<"EncerranteInicial">();
            sistema = anterior->leia<"EncerranteSistema">();
        }
        RegEncerranteCaixa r;
        r.grave<"CodigoCaixa">(turno);
        r.grave<"IndexBico">(chave);
        r.grave<"CodigoPemu">(bico.leia<"CodigoPemu">());
        r.grave<"EncerranteInicial">(inicial);
        r.grave<"EncerranteSistema">(sistema);
        r.grave<"EncerranteFinal">(valor);
        r.grave<"EncerranteMaximo">(bico.leia<"EncerranteMaximo">());
        r.grave<"PrecoUnitario">(precoProduto(bico.leia<"CodProduto">()));
        // The shift's record is on the disk before the nozzle moves: a rerun reads from it what the
        // nozzle held.
        const GravacaoEncerrante atualizado = AtualizeEncerranteCaixa(r);
        if (atualizado == GravacaoEncerrante::Falhou ||
            (atualizado == GravacaoEncerrante::Ausente && !InsiraRegistroEncerranteCaixa(r))) {
            frmMain().SystemLog(
                QString::fromUtf8("Erro ao salvar dados de encerrantes no arquivo \\PDV\\CAIXAS_ENCERRANTES.DAT!"));
            todos = false;
            continue;
        }
        PassoFechamentoCaixa("encerrante_bico");
        if (movido && valor == bico.leia<"EncerranteAtual">()) continue;
        bico.grave<"EncerranteAnterior">(sistema);
        bico.grave<"EncerranteInicial">(valor);
        bico.grave<"EncerranteAtual">(valor);
        auto a = abraArquivoRegistros(arquivoBicos, RegBico::Tamanho);
        if (!a || !a->tomeParaMudanca() || !a->posicione(posicao) || !a->grave(bico.dados()) || !a->sincronize()) {
            frmMain().SystemLog(QString::fromUtf8("Erro ao salvar o encerrante final do bico de código BD ") +
                                QString::number(chave) + QStringLiteral(" no arquivo BICOS.DAT!"));
            todos = false;
        }
    }
    return todos;
}

bool ExcluaMedicoesTanqueTurno(int32_t turno) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(ArquivoMedicoesTanques(), RegMedicaoTanque::Tamanho, ModoAbertura::LeituraEscrita,
                                  &falha);
    if (!a) return falha == FalhaAbertura::Ausente;
    if (!a->tomeParaMudanca()) return false;
    RegMedicaoTanque r;
    const int64_t n = a->quantidade();
    if (n < 0) return false;
    int32_t p = BusqueRegistroPorChave(*a, turno, r);
    if (p < -1) return false;
    bool mudou = false;
    for (; p >= 0 && p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) return false;
        if (r.chave() != turno) break;
        if (r.leia<"DELETED">()) continue;
        r.grave<"DELETED">(true);
        if (!a->posicione(p) || !a->grave(r.dados())) return false;
        mudou = true;
    }
    return !mudou || a->sincronize();
}

bool GraveMedicoesTanquesFechamento(int32_t turno, const QStringList& medicoes) {
    if (medicoes.isEmpty()) return true;
    const auto falhe = [turno] {
        logAvisoFechamento(
            QString::fromUtf8("Erro em disco ao salvar informações de medição de tanque no final do caixa BD ") +
            QString::number(turno) + QStringLiteral("!"));
        return false;
    };
    if (!ExcluaMedicoesTanqueTurno(turno)) return falhe();
    bool gravou = false;
    for (const QString& linha : medicoes) {
        const QStringList campos = linha.split(separadorFech(), Qt::SkipEmptyParts);
        const int32_t tanque = TextoToInteiro(campos.value(0));
        if (tanque <= 0 || !SoDigitos(campos.value(0).trimmed())) continue;
        RegMedicaoTanque r;
        r.grave<"CodigoCaixa">(turno);
        r.grave<"Tanque">(tanque);
        r.grave<"Medicao">(campos.value(1).left(10));
        if (GraveRegistroOrdenado(ArquivoMedicoesTanques(), r, true) != 0) return falhe();
        gravou = true;
    }
    // The shift is closed on the strength of its readings: they reach the disk first.
    if (gravou && !SincronizeArquivoRegistros(ArquivoMedicoesTanques(), RegMedicaoTanque::Tamanho)) return falhe();
    return true;
}

bool LeiaMedicoesTanquesTurno(int32_t turno, QList<RegMedicaoTanque>& lista) {
    lista.clear();
    return LeiaRegistrosDaChave<RegMedicaoTanque>(ArquivoMedicoesTanques(), turno, [&lista](const RegMedicaoTanque& r) {
        if (!r.leia<"DELETED">()) lista << r;
    });
}

QStringList MedicoesTanquesTurno(int32_t turno) {
    QStringList lista;
    QList<RegMedicaoTanque> medicoes;
    LeiaMedicoesTanquesTurno(turno, medicoes);
    for (const RegMedicaoTanque& r : medicoes)
        lista << separadorFech() + QString::number(r.leia<"Tanque">()) + separadorFech() + separadorFech() +
                     r.leia<"Medicao">() + separadorFech();
    return lista;
}

QStringList LinhasMedicaoTurno(int32_t turno, int largura, const QString& titulo) {
    const int tanque = CalculePercentual(largura, 8), volume = CalculePercentual(largura, 30), meio = CalculePercentual(largura, 25);
    QStringList linhas{titulo};
    QString linha;
    for (const QString& m : MedicoesTanquesTurno(turno)) {
        const QStringList c = m.split(separadorFech());
        if (c.size() < 5) continue;
        const QString leitura = AlinheTextoEsquerda(c[1], tanque) +
                                AlinheTextoDireita(FormateTextoMilhar(c[3].trimmed(), 3) + QStringLiteral(" L"), volume);
        if (linha.isEmpty()) {
            linha = leitura + QString(meio, u' ');
        } else {
            linhas << linha + leitura;
            linha.clear();
        }
    }
    if (!linha.isEmpty()) linhas << linha;
    if (linhas.size() == 1) return linhas << AlinheTextoEsquerda(QStringLiteral("NENHUMA MEDICAO FOI REGISTRADA"), largura);
    const QString cabecalho = AlinheTextoEsquerda(QStringLiteral("TANQUE"), tanque) + AlinheTextoDireita(QStringLiteral("VOLUME"), volume);
    linhas.insert(1, cabecalho + QString(meio, u' ') + cabecalho);
    linhas.insert(2, QString(largura, u'-'));
    return linhas;
}

Valor ReduzaEncerranteSeisDigitos(Valor encerrante) {
    QString texto = ValorToTexto3Dec(encerrante);
    const int virgula = texto.indexOf(QLatin1Char(','));
    QString inteiro = texto.left(virgula);
    QString sinal;
    if (inteiro.startsWith(QLatin1Char('-'))) {
        sinal = QStringLiteral("-");
        inteiro.remove(0, 1);
    }
    if (inteiro.size() > 6) inteiro = inteiro.right(6);
    return TextoToValor3Dec(sinal + inteiro + texto.mid(virgula));
}
