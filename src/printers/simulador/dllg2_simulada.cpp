#include "printers/simulador/dllg2_simulada.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/biblioteca_em_uso.h"

#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace dllg2simulada {

bool valorG2(const QString& texto, Valor& v) {
    bool ok = false;
    const QString t = texto.trimmed();
    v = TextoToValor4Dec(t, &ok);
    return ok && !t.isEmpty();
}

QString decimalG2(Valor v) { return ValorToTexto(ArredondeValor(2, v)); }

// Printer errors as the library numbers and names them.
std::pair<int, QString> erroG2(const StatusECF& s) {
    switch (s.recusa) {
    case RecusaECF::Nenhuma: return {0, QString()};
    case RecusaECF::AliquotaNaoProgramada: return {5, QStringLiteral("ErroAliquotaNaoProgramada")};
    case RecusaECF::FormaNaoProgramada: return {9, QStringLiteral("ErroMeioPagamentoNaoProgramado")};
    case RecusaECF::TotalizadorNaoProgramado: return {10, QStringLiteral("ErroNaoFiscalNaoProgramado")};
    case RecusaECF::TipoParametro:
    case RecusaECF::NumeroParametros: return {2, QStringLiteral("ErroParametroInvalido")};
    case RecusaECF::DocumentoAberto: return {3, QStringLiteral("ErroDocumentoAberto")};
    case RecusaECF::CancelamentoNaoPermitido: return {7, QStringLiteral("ErroCancelamentoNaoPermitido")};
    case RecusaECF::FimPapel: return {8, QStringLiteral("ErroFimPapel")};
    case RecusaECF::ComandoInexistente: return {4, QStringLiteral("ErroComandoInexistente")};
    default: return {1, QStringLiteral("ErroComandoNaoExecutado")};
    }
}

}  // namespace dllg2simulada

using namespace dllg2simulada;

DLLG2Simulada::DLLG2Simulada(const QString& pasta) : LigacaoECFSimulado(pasta) {}

QMap<int, int> DLLG2Simulada::timeouts() const {
    QMap<int, int> t;
    for (auto i = instancias_.cbegin(); i != instancias_.cend(); ++i) t[i.key()] = i->timeout;
    return t;
}

DLLG2Simulada::Instancia* DLLG2Simulada::instancia(int handle) {
    if (handle == 0) return instancias_.isEmpty() ? nullptr : &instancias_.first();
    auto i = instancias_.find(handle);
    return i == instancias_.end() ? nullptr : &*i;
}

int DLLG2Simulada::DLLG2_IniciaDriver(const QString& porta) {
    if (!conectada()) return -1;
    const FalhaComandoECF f = ecf_->receba("DLLG2_IniciaDriver " + porta);
    if (ecf_->falhas().excecao) throw std::runtime_error("DllG2: falha da biblioteca");
    if (f == FalhaComandoECF::SemResposta || !porta.startsWith(QLatin1String("COM"))) return -1;
    const int h = proximo_++;
    instancias_.insert(h, Instancia());
    return h;
}

int DLLG2Simulada::DLLG2_EncerraDriver(int handle) {
    Instancia* i = instancia(handle);
    if (!i) return -1;
    ecf_->jornal("CMD", QStringLiteral("DLLG2_EncerraDriver %1").arg(handle));
    instancias_.remove(handle == 0 ? instancias_.firstKey() : handle);
    return 1;
}

int DLLG2Simulada::DLLG2_ConfiguraDriver(int handle, int) { return instancia(handle) ? 1 : -1; }

int DLLG2Simulada::DLLG2_DefineTimeout(int handle, int segundos) {
    // Only a handle the library gave sets a time-out: 0 names no instance here.
    auto i = instancias_.find(handle);
    if (i == instancias_.end()) return -1;
    i->timeout = segundos;
    ecf_->jornal("CMD", QStringLiteral("DLLG2_DefineTimeout %1|%2").arg(handle).arg(segundos));
    return 1;
}

int DLLG2Simulada::DLLG2_LimpaParams(int handle) {
    Instancia* i = instancia(handle);
    if (!i) return -1;
    i->parametros.clear();
    return 1;
}

int DLLG2Simulada::DLLG2_AdicionaParam(int handle, const QString& nome, const QString& valor, int tipo) {
    Instancia* i = instancia(handle);
    if (!i) return -1;
    static const QList<int> tipos{0, 2, 4, 6, 7, 9};
    if (!tipos.contains(tipo)) return -1;
    i->parametros.append({nome, valor});
    return 1;
}

QString DLLG2Simulada::parametro(const Instancia& i, const QString& nome) const {
    for (const auto& [n, v] : i.parametros)
        if (n == nome) return v;
    return QString();
}

bool DLLG2Simulada::temParametro(const Instancia& i, const QString& nome) const {
    for (const auto& p : i.parametros)
        if (p.first == nome) return true;
    return false;
}

int DLLG2Simulada::DLLG2_ExecutaComando(int handle, const QString& comando) {
    Instancia* i = instancia(handle);
    if (!i || !conectada()) return 0;
    QStringList pares;
    for (const auto& [n, v] : i->parametros) pares << n + '=' + QString(v).replace('\n', "<LF>");
    const QString prefixo = handle == 0 ? QStringLiteral("DLLG2 ") : QStringLiteral("DLLG2#%1 ").arg(handle);
    const FalhaComandoECF f = receba(prefixo + comando + (pares.isEmpty() ? QString() : ' ' + pares.join('|')), "DllG2");
    i->valores.clear();
    i->retornos.clear();
    StatusECF s;
    switch (f) {
    case FalhaComandoECF::SemResposta:
        i->erro = -6;
        i->nomeErro = QStringLiteral("ErroTempoEsgotado");
        i->circunstancia = QStringLiteral("A impressora nao respondeu no tempo definido");
        return 0;
    case FalhaComandoECF::NAK:
    case FalhaComandoECF::Erro: s = ecf_->recuse(RecusaECF::NaoExecutado); break;
    case FalhaComandoECF::Nenhuma: s = execute(*i, comando); break;
    }
    const auto [codigo, nome] = erroG2(s);
    i->erro = codigo;
    i->nomeErro = nome;
    i->circunstancia = codigo == 0 ? QString() : QStringLiteral("Comando %1 recusado pela impressora").arg(comando);
    if (codigo != 0) i->valores.clear();
    QStringList r;
    for (auto v = i->valores.cbegin(); v != i->valores.cend(); ++v) r << v.key() + '=' + v.value();
    i->retornos = r.join('\n');
    return codigo == 0 ? 1 : -1;
}

int DLLG2Simulada::DLLG2_Retorno(int handle, int, const QString& nome, int, QByteArray& buffer) {
    Instancia* i = instancia(handle);
    if (!i) return -1;
    if (!i->valores.contains(nome)) {
        i->erro = 11;
        i->nomeErro = QStringLiteral("ErroRetornoInexistente");
        i->circunstancia = QStringLiteral("Valor %1 nao retornado pelo comando").arg(nome);
        return -1;
    }
    const std::optional<QByteArray> b = respostaLida(nome, Codec::paraWin1252(i->valores.value(nome)));
    if (b) {
        buffer.fill('\0');
        std::memcpy(buffer.data(), b->constData(), size_t(qMin(buffer.size(), b->size())));
    }
    i->erro = 0;
    return 1;
}

int DLLG2Simulada::DLLG2_ObtemCodErro(int handle) {
    Instancia* i = instancia(handle);
    return i ? i->erro : -1;
}

QString DLLG2Simulada::DLLG2_ObtemNomeErro(int handle) {
    Instancia* i = instancia(handle);
    return i ? i->nomeErro : QStringLiteral("ErroHandleInvalido");
}

QString DLLG2Simulada::DLLG2_ObtemCircunstancia(int handle) {
    Instancia* i = instancia(handle);
    return i ? i->circunstancia : QString();
}

QString DLLG2Simulada::DLLG2_ObtemRetornos(int handle, int tamanho) {
    Instancia* i = instancia(handle);
    return i ? i->retornos.left(qMax(tamanho, 0)) : QString();
}

// --- The commands -------------------------------------------------------------------------------

StatusECF DLLG2Simulada::execute(Instancia& i, const QString& c) {
    ECFSimulado& ecf = *ecf_;
    const EstadoECFSimulado& e = ecf.dados();
    const auto p = [&](const char* nome) { return parametro(i, QLatin1String(nome)); };
    const auto tem = [&](const char* nome) { return temParametro(i, QLatin1String(nome)); };
    const auto valor = [&](const char* nome, Valor& v) { return valorG2(p(nome), v); };
    const auto inteiro = [&](const char* nome, int& n) {
        bool ok = false;
        n = p(nome).trimmed().toInt(&ok);
        return ok;
    };
    const auto recuse = [&](RecusaECF r) { return ecf.recuse(r); };
    // Where "Destino" is "S" the text goes to the serial output instead of the paper.
    // As the printer's serial output: a line that fills its 48 columns wraps by itself, a shorter
    // one ends with a line feed.
    const auto paraSerial = [&](const QStringList& linhas) {
        for (const QString& l : linhas) i.impressao += !l.isEmpty() && l.size() % 48 == 0 ? l : l + '\n';
    };

    if (c == "AcertaHorarioVerao") return ecf.programaHorarioVerao();
    if (c == "LeMoeda") {
        const QString nome = p("NomeDadoMonetario");
        if (nome == "GT") i.valores["ValorMoeda"] = decimalG2(e.GrandeTotal);
        else if (nome == "TotalDocLiquido") i.valores["ValorMoeda"] = decimalG2(ecf.subtotal() + e.Ajuste);
        else return recuse(RecusaECF::TipoParametro);
        return ecf.sucesso();
    }
    if (c == "LeAliquota") {
        int n = 0;
        if (!inteiro("CodAliquotaProgramavel", n) || n < 0 || n > 15) return recuse(RecusaECF::TipoParametro);
        if (n >= e.Aliquotas.size()) return recuse(RecusaECF::AliquotaNaoProgramada);
        i.valores["AliquotaICMS"] = e.Aliquotas[n].iss ? "N" : "S";
        i.valores["CodAliquotaProgramavel"] = QString::number(n);
        i.valores["DescricaoAliquota"] = (e.Aliquotas[n].iss ? "ISS " : "ICMS ") + decimalG2(e.Aliquotas[n].taxa);
        i.valores["PercentualAliquota"] = decimalG2(e.Aliquotas[n].taxa);
        return ecf.sucesso();
    }
    if (c == "LeInteiro") {
        const QMap<QString, int32_t> contadores{{"COO", e.COO}, {"CRZ", e.CRZ}, {"CCF", e.CCF},
                                                {"GNF", e.GNF}, {"CDC", e.CDC}, {"GRG", e.GRG}};
        const QString nome = p("NomeInteiro");
        if (!contadores.contains(nome)) return recuse(RecusaECF::TipoParametro);
        i.valores["ValorInteiro"] = QString::number(contadores.value(nome));
        return ecf.sucesso();
    }
    if (c == "AbreCupomFiscal") return ecf.abreCupom(p("IdConsumidor"), p("NomeConsumidor"), p("EnderecoConsumidor"));
    if (c == "VendeItem") {
        ItemECFSimulado item;
        item.codigo = p("CodProduto").trimmed();
        item.descricao = p("NomeProduto").trimmed();
        item.unidade = p("Unidade");
        if (!valor("Quantidade", item.quantidade) || !valor("PrecoUnitario", item.preco))
            return recuse(RecusaECF::TipoParametro);
        // The fixed totalizers by their codes; a rate by its code from 0.
        int a = 0;
        if (!inteiro("CodAliquota", a)) return recuse(RecusaECF::AliquotaNaoProgramada);
        if (a == -2) item.aliquota = "FF";
        else if (a == -3) item.aliquota = "II";
        else if (a == -4) item.aliquota = "NN";
        else if (a >= 0 && a < e.Aliquotas.size()) item.aliquota = IntToStrZeros(2, a + 1);
        else return recuse(RecusaECF::AliquotaNaoProgramada);
        return ecf.vendaItem(item, false);
    }
    if (c == "AcresceItemFiscal") {
        Valor v;
        if (!valor("ValorAcrescimo", v) || v.bruto() == 0) return recuse(RecusaECF::TipoParametro);
        if (e.Documento != DocumentoECF::Cupom || e.Itens.isEmpty()) return recuse(RecusaECF::NaoExecutado);
        const int n = int(e.Itens.size());
        return v.bruto() < 0 ? ecf.descontoItem(n, Valor() - v) : ecf.acrescimoItem(n, v);
    }
    if (c == "CancelaItemFiscal") {
        if (!tem("NumItem")) return ecf.cancelaItemAnterior();
        int n = 0;
        return inteiro("NumItem", n) ? ecf.cancelaItem(n) : recuse(RecusaECF::TipoParametro);
    }
    if (c == "CancelaCupom") return ecf.cancelaCupom();
    if (c == "DefineAliquota") {
        Valor v;
        const QString icms = p("AliquotaICMS").toUpper();
        if (!valor("PercentualAliquota", v) || (icms != "TRUE" && icms != "FALSE")) return recuse(RecusaECF::TipoParametro);
        return ecf.programaAliquota(v, icms == "FALSE");
    }
    if (c == "DefineMeioPagamento") {
        if (p("NomeMeioPagamento").trimmed().isEmpty()) return recuse(RecusaECF::TipoParametro);
        return ecf.programaFormaPagamento(p("NomeMeioPagamento"));
    }
    if (c == "EmiteReducaoZ") return ecf.reducaoZ();
    if (c == "EmiteLeituraX") {
        if (p("Destino") != "S") return ecf.leituraX();
        QStringList linhas;
        const StatusECF s = ecf.leituraX(&linhas);
        if (s.executado() && !semArquivoNovo()) paraSerial(linhas);
        return s;
    }
    if (c == "AcresceSubtotal") {
        Valor v;
        if (!valor("ValorAcrescimo", v)) return recuse(RecusaECF::TipoParametro);
        return ecf.iniciaFechamento(v);
    }
    if (c == "PagaCupom") {
        Valor v;
        if (!valor("Valor", v)) return recuse(RecusaECF::TipoParametro);
        QString forma = p("NomeMeioPagamento");
        if (tem("CodMeioPagamento")) {
            int n = 0;
            if (!inteiro("CodMeioPagamento", n)) return recuse(RecusaECF::TipoParametro);
            if (n == -2) forma = e.FormasPagamento.value(0).nome;
            else if (n >= 0 && n < e.FormasPagamento.size()) forma = e.FormasPagamento[n].nome;
            else return recuse(RecusaECF::FormaNaoProgramada);
        }
        if (naoFiscal_.aberto) {
            naoFiscal_.forma = forma;
            return ecf.sucesso();
        }
        if (e.Documento == DocumentoECF::Cupom) {
            const StatusECF s = ecf.iniciaFechamento(Valor());
            if (!s.executado()) return s;
        }
        return ecf.efetuaPagamento(forma, v);
    }
    if (c == "EncerraDocumento") {
        if (naoFiscal_.aberto) {
            const NaoFiscalPendente n = naoFiscal_;
            naoFiscal_ = {};
            const QString nome = n.nome.toUpper();
            if (nome == "SANGRIA") return ecf.sangria(n.valor);
            if (nome == "SUPRIMENTO") return ecf.suprimento(n.valor, n.forma);
            return ecf.recebimentoNaoFiscal(n.indice + 1, n.valor, n.forma.isEmpty() ? e.FormasPagamento.value(0).nome : n.forma);
        }
        switch (e.Documento) {
        case DocumentoECF::Cupom:
        case DocumentoECF::Pagamento: return ecf.terminaFechamento(p("TextoPromocional"));
        case DocumentoECF::Relatorio: return ecf.fechaRelatorio();
        case DocumentoECF::Vinculado: return ecf.fechaVinculado();
        case DocumentoECF::Livre: break;
        }
        return recuse(RecusaECF::NaoExecutado);
    }
    if (c == "EmiteItemNaoFiscal") {
        Valor v;
        if (!valor("Valor", v) || v.bruto() <= 0) return recuse(RecusaECF::TipoParametro);
        if (e.Documento != DocumentoECF::Livre || naoFiscal_.aberto) return recuse(RecusaECF::DocumentoAberto);
        NaoFiscalPendente n;
        if (tem("NomeNaoFiscal")) {
            n.nome = p("NomeNaoFiscal").trimmed();
            for (int k = 0; k < e.NaoFiscais.size() && n.indice < 0; ++k)
                if (e.NaoFiscais[k].nome.trimmed().compare(n.nome, Qt::CaseInsensitive) == 0) n.indice = k;
        } else if (!inteiro("CodNaoFiscal", n.indice) || n.indice >= e.NaoFiscais.size()) {
            n.indice = -1;
        }
        if (n.indice < 0 || e.NaoFiscais[n.indice].nome.trimmed().isEmpty()) return recuse(RecusaECF::TotalizadorNaoProgramado);
        if (n.nome.isEmpty()) n.nome = e.NaoFiscais[n.indice].nome.trimmed();
        n.valor = v;
        n.aberto = true;
        naoFiscal_ = n;
        return ecf.sucesso();
    }
    if (c == "DefineNaoFiscal") {
        const QString nome = p("NomeNaoFiscal").trimmed();
        int livre = 0;
        while (livre < e.NaoFiscais.size() && !e.NaoFiscais[livre].nome.trimmed().isEmpty()) ++livre;
        return ecf.nomeiaTotalizadorNaoFiscal(livre + 1, nome);
    }
    if (c == "LeTexto") {
        const QMap<QString, QString> textos{{"NumeroSerieECF", e.NumeroSerie}, {"VersaoSW", e.Firmware},
                                            {"TipoECF", e.Tipo},                {"Marca", QStringLiteral("URANO")},
                                            {"Modelo", QStringLiteral("1FIT LOGGER")}, {"CNPJ", e.CNPJ}};
        if (!textos.contains(p("NomeTexto"))) return recuse(RecusaECF::TipoParametro);
        i.valores["ValorTexto"] = textos.value(p("NomeTexto"));
        return ecf.sucesso();
    }
    if (c == "LeData") {
        QDate d;
        if (p("NomeData") == "Data") d = ecf.agora().date();
        else if (p("NomeData") == "DataAbertura") d = e.DataMovimento;
        else return recuse(RecusaECF::TipoParametro);
        i.valores["ValorData"] = d.isValid() ? d.toString("dd/MM/yyyy") : QStringLiteral("00/00/0000");
        return ecf.sucesso();
    }
    if (c == "LeHora") {
        if (p("NomeHora") != "Hora") return recuse(RecusaECF::TipoParametro);
        i.valores["ValorHora"] = ecf.agora().toString("hh:mm:ss");
        return ecf.sucesso();
    }
    if (c == "LeIndicador") {
        if (p("NomeIndicador") != "DocumentoAberto") return recuse(RecusaECF::TipoParametro);
        i.valores["ValorTextoIndicador"] = e.Documento == DocumentoECF::Livre && !naoFiscal_.aberto ? "0" : "1";
        return ecf.sucesso();
    }
    if (c == "EmiteLeituraMF") {
        FaixaMemoriaFiscal f;
        if (tem("DataInicial")) {
            f.dataInicial = QDate::fromString(p("DataInicial"), "dd/MM/yyyy");
            f.dataFinal = QDate::fromString(p("DataFinal"), "dd/MM/yyyy");
        } else {
            f.porData = false;
            if (!inteiro("ReducaoInicial", f.inicial) || !inteiro("ReducaoFinal", f.final_)) return recuse(RecusaECF::TipoParametro);
        }
        const bool completa = p("LeituraSimplificada").toUpper() != "TRUE";
        if (p("Destino") != "S") return ecf.leituraMemoriaFiscal(f, completa);
        QStringList linhas;
        const StatusECF s = ecf.leituraMemoriaFiscal(f, completa, &linhas);
        // The file switch's NUL or carriage return inside the first line (the program writes the file).
        const QString defeito = ecf.falhasAgora().arquivo;
        if (!linhas.isEmpty() && (defeito == QLatin1String("NUL") || defeito == QLatin1String("CR")))
            linhas[0].insert(linhas[0].size() / 2, defeito == QLatin1String("NUL") ? QChar(0) : QChar('\r'));
        if (s.executado() && !semArquivoNovo()) paraSerial(linhas);
        return s;
    }
    if (c == "LeMeioPagamento") {
        int n = 0;
        if (!inteiro("CodMeioPagamentoProgram", n) || n < 0 || n > 14) return recuse(RecusaECF::TipoParametro);
        if (n >= e.FormasPagamento.size()) return recuse(RecusaECF::FormaNaoProgramada);
        i.valores["NomeMeioPagamento"] = e.FormasPagamento[n].nome;
        i.valores["CodMeioPagamentoProgram"] = QString::number(n);
        return ecf.sucesso();
    }
    if (c == "AbreGerencial") {
        int n = 0;
        return inteiro("CodGerencial", n) ? ecf.abreRelatorio(n + 1) : recuse(RecusaECF::TipoParametro);
    }
    if (c == "ImprimeTexto") {
        if (e.Documento == DocumentoECF::Vinculado) return ecf.imprimaVinculado(p("TextoLivre"));
        if (e.Documento == DocumentoECF::Relatorio) return ecf.imprimaRelatorio(p("TextoLivre"));
        return recuse(RecusaECF::NaoExecutado);
    }
    if (c == "AbreCreditoDebito") {
        Valor v;
        if (!valor("Valor", v)) return recuse(RecusaECF::TipoParametro);
        return ecf.abreVinculado(p("NomeMeioPagamento"), 0);
    }
    if (c == "AbreGaveta") return ecf.acionaGaveta();
    if (c == "EmiteLeituraFitaDetalhe") {
        if (p("Destino") != "S") return recuse(RecusaECF::TipoParametro);
        QStringList linhas;
        StatusECF s;
        if (tem("COOInicial")) s = ecf.leiaMFD(true, p("COOInicial"), p("COOFinal"), linhas);
        else if (tem("DataInicial")) s = ecf.leiaMFD(false, p("DataInicial"), p("DataFinal"), linhas);
        else return recuse(RecusaECF::TipoParametro);
        if (s.executado() && !semArquivoNovo()) paraSerial(linhas);
        return s;
    }
    if (c == "LeImpressao") {
        // The text waiting for the serial output, a piece at a time, quoted; "" once it is all read.
        const QString pedaco = i.impressao.left(400);
        i.impressao.remove(0, pedaco.size());
        i.valores["TextoImpressao"] = '"' + pedaco + '"';
        return ecf.sucesso();
    }
    if (c == "LeNaoFiscal") {
        int n = 0;
        if (!inteiro("CodNaoFiscal", n) || n < 0 || n > 19) return recuse(RecusaECF::TipoParametro);
        i.valores["NomeNaoFiscal"] = n < e.NaoFiscais.size() ? e.NaoFiscais[n].nome : QString();
        return ecf.sucesso();
    }
    if (c == "LeGerencial") {
        int n = 0;
        if (!inteiro("CodGerencial", n) || n < 0 || n > 19) return recuse(RecusaECF::TipoParametro);
        if (n >= e.Relatorios.size()) return recuse(RecusaECF::TotalizadorNaoProgramado);
        i.valores["CodGerencial"] = QString::number(n);
        i.valores["DescricaoGerencial"] = e.Relatorios[n].nome;
        i.valores["NomeGerencial"] = e.Relatorios[n].nome;
        return ecf.sucesso();
    }
    if (c == "DefineGerencial") {
        const QString nome = p("NomeGerencial").trimmed();
        for (int k = 0; k < e.Relatorios.size(); ++k)
            if (e.Relatorios[k].nome.compare(nome, Qt::CaseInsensitive) == 0) return ecf.sucesso();
        return ecf.nomeiaRelatorio(int(e.Relatorios.size()) + 1, nome);
    }
    return recuse(RecusaECF::ComandoInexistente);
}

// --- The library in use -------------------------------------------------------------------------

namespace {

BibliotecaEmUso<BibliotecaDLLG2, DLLG2Simulada>& dllg2() {
    static BibliotecaEmUso<BibliotecaDLLG2, DLLG2Simulada> b;
    return b;
}

}  // namespace

BibliotecaDLLG2* bibliotecaDLLG2() { return dllg2().atual(); }

void instaleBibliotecaDLLG2(BibliotecaDLLG2* biblioteca) { dllg2().instale(biblioteca); }
