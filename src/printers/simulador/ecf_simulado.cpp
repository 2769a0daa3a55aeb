#include "printers/simulador/ecf_simulado.h"

#include "common/arquivo_texto.h"
#include "common/codec.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Largura = 48;
constexpr int MaxAliquotas = 16, MaxFormas = 20, MaxRelatorios = 30, MaxNaoFiscais = 50;

QString dinheiro(Valor v) { return ValorToTextoMilhar(2, v); }

// Text left and amount right in one printed line.
QString linha(const QString& esquerda, const QString& direita) {
    const int espaco = qMax(1, Largura - int(esquerda.size()) - int(direita.size()));
    return (esquerda + QString(espaco, ' ') + direita).left(Largura);
}

QString digitos(Valor v, int largura) {
    // Cents as a zero-padded digit string, the form the printer's memory keeps.
    const int64_t centavos = v.bruto() / 100;
    return IntToStrZeros(largura, centavos < 0 ? -centavos : centavos);
}

QString chaveNome(const QString& nome) { return UpperCaseSemAcentos(nome.trimmed()).left(16); }

// The lines of a block of text; the line end that closes the block makes no empty line.
QStringList linhasDoTexto(const QString& texto) {
    QStringList linhas = texto.split('\n');
    for (QString& l : linhas)
        if (l.endsWith('\r')) l.chop(1);
    if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

}  // namespace

ECFSimulado::ECFSimulado(const QString& pasta)
    : pasta_(comBarra(pasta)), nomeJornal_(QFile::encodeName(pasta_ + "JORNAL.TXT")),
      nomePasta_(QFile::encodeName(pasta_)) {
    QDir().mkpath(pasta_);
    carregue();
}

QDateTime ECFSimulado::agora() const { return relogio().agora(); }

ECFSimulado::DiarioAberto::~DiarioAberto() {
    if (fd_ >= 0) ::close(fd_);
}

void ECFSimulado::DiarioAberto::acrescente(const QByteArray& nome, const QByteArray& linhas) {
    if (emComando_) pendentes_ += linhas;
    else escreva(nome, linhas);
}

void ECFSimulado::DiarioAberto::despeje(const QByteArray& nome) {
    if (pendentes_.isEmpty()) return;
    escreva(nome, pendentes_);
    pendentes_.resize(0);
}

void ECFSimulado::DiarioAberto::escreva(const QByteArray& nome, const QByteArray& linhas) {
    // A journal removed or replaced since the last line (a test starting afresh, a copy put in
    // its place) is opened again: the line goes to the file the name holds now. Within one
    // command, the first line looks for it for all.
    struct stat st {};
    const bool mesmo = fd_ >= 0 && ((emComando_ && conferido_) ||
                                    (::stat(nome.constData(), &st) == 0 && uint64_t(st.st_dev) == dispositivo_ &&
                                     uint64_t(st.st_ino) == inode_));
    if (!mesmo) {
        if (fd_ >= 0) ::close(fd_);
        do fd_ = ::open(nome.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) return;
        if (::fstat(fd_, &st) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        dispositivo_ = uint64_t(st.st_dev);
        inode_ = uint64_t(st.st_ino);
    }
    conferido_ = emComando_;
    // One write for the lines: lines of other writers of the journal never land among them.
    ssize_t r;
    do r = ::write(fd_, linhas.constData(), size_t(linhas.size()));
    while (r < 0 && errno == EINTR);
}

void ECFSimulado::jornal(const QString& tipo, const QString& texto) const {
    // The journal is the printer's own file in its own folder: appended straight away.
    diario_.acrescente(nomeJornal_, Codec::paraWin1252(tipo + ' ' + texto) + "\r\n");
}

FalhaComandoECF ECFSimulado::receba(const QString& comando) {
    // No entry made, removed or renamed in the folder since a look that found the journal in its
    // place and no switches file: both still hold, and one look at the folder answers for them.
    // The folder is looked at before its files, so a file made after the look changes it. A folder
    // changed within the clock tick of a look could keep its time: a state that recent is not kept.
    const EstadoPasta pasta = VejaPasta(nomePasta_);
    const bool semMudanca = pasta.visto() && pasta == pastaAssentada_;
    if (semMudanca) diario_.confirme();
    jornal("CMD", comando);
    const FalhaComandoECF f = falhas_.proxima(pasta_, semMudanca);
    if (!semMudanca) pastaAssentada_ = PastaAssentada(pasta) && falhas_.ausente() ? pasta : EstadoPasta();
    if (f != FalhaComandoECF::Nenhuma)
        jornal("FALHA", f == FalhaComandoECF::Erro ? "ERRO" : f == FalhaComandoECF::NAK ? "NAK" : "SEM RESPOSTA");
    return f;
}

// --- Status -------------------------------------------------------------------------------------

bool ECFSimulado::graveArquivoLeitura(const QString& arquivo, const QStringList& linhas) {
    despejeJornal();
    return SaveFileFromStringList(arquivo, linhas) && deixeArquivoLeitura(arquivo);
}

bool ECFSimulado::deixeArquivoLeitura(const QString& arquivo) {
    const QString defeito = falhasAgora().arquivo;
    if (defeito.isEmpty()) return true;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = DefeitoNoArquivo(defeito, f.readAll());
    f.close();
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

StatusECF ECFSimulado::sucesso() const {
    StatusECF s;
    if (falhas_.atuais().fimPapel) s.st1 |= 128;
    else if (falhas_.atuais().poucoPapel) s.st1 |= 64;
    return s;
}

StatusECF ECFSimulado::estadoAtual() const {
    StatusECF s = sucesso();
    if (e_.Documento != DocumentoECF::Livre) s.st1 |= 2;
    if (e_.Documento == DocumentoECF::Relatorio || e_.Documento == DocumentoECF::Vinculado) s.st2 |= 4;
    if (memoriaFiscalLotada()) s.st2 |= 64;
    return s;
}

StatusECF ECFSimulado::recuse(RecusaECF recusa) const {
    StatusECF s = sucesso();
    s.recusa = recusa;
    switch (recusa) {
    case RecusaECF::ComandoInexistente: s.st1 |= 4; break;
    case RecusaECF::NumeroParametros: s.st1 |= 1; break;
    case RecusaECF::DocumentoAberto: s.st1 |= 2; break;
    case RecusaECF::FimPapel: s.st1 |= 128; break;
    case RecusaECF::TipoParametro:
    case RecusaECF::FormaNaoProgramada:
    case RecusaECF::TotalizadorNaoProgramado: s.st2 |= 128; break;
    case RecusaECF::AliquotaNaoProgramada: s.st2 |= 16; break;
    case RecusaECF::AliquotasLotadas: s.st2 |= 8; break;
    case RecusaECF::CancelamentoNaoPermitido: s.st2 |= 4; break;
    case RecusaECF::MemoriaLotada: s.st2 |= 64; break;
    case RecusaECF::NaoExecutado:
    case RecusaECF::Nenhuma: break;
    }
    s.st2 |= 1;  // every refusal is also "command not executed"
    if (recusa != RecusaECF::Nenhuma)
        jornal("RECUSA", QStringLiteral("ST1=%1 ST2=%2").arg(s.st1).arg(s.st2));
    return s;
}

StatusECF ECFSimulado::ok() {
    salve();
    return sucesso();
}

bool ECFSimulado::semPapel(StatusECF& status) const {
    if (!falhas_.atuais().fimPapel) return false;
    status = recuse(RecusaECF::FimPapel);
    return true;
}

bool ECFSimulado::reducaoZFeitaHoje() const { return e_.DataUltimaReducao == agora().date(); }

bool ECFSimulado::reducaoZPendente() const {
    return e_.DataMovimento.isValid() && e_.DataMovimento < agora().date();
}

bool ECFSimulado::memoriaFiscalLotada() const { return e_.CRZ >= e_.CapacidadeMemoriaFiscal; }

bool ECFSimulado::comeceDocumento(bool fiscal, StatusECF& status) {
    if (e_.Documento != DocumentoECF::Livre) {
        status = recuse(RecusaECF::DocumentoAberto);
        return false;
    }
    if (semPapel(status)) return false;
    if (reducaoZPendente() || (fiscal && reducaoZFeitaHoje())) {
        jornal("RECUSA", reducaoZPendente() ? "REDUCAO Z PENDENTE" : "DIA FECHADO PELA REDUCAO Z");
        status = recuse(RecusaECF::NaoExecutado);
        return false;
    }
    if (!e_.DataMovimento.isValid() && !reducaoZFeitaHoje()) e_.DataMovimento = agora().date();
    ++e_.COO;
    return true;
}

// --- Paper --------------------------------------------------------------------------------------

void ECFSimulado::imprima(const QString& texto) { jornal("IMP", texto); }

void ECFSimulado::imprima(const QStringList& linhas) {
    // The lines of one step together: appended whole, so no other writer's line lands among them.
    QByteArray bytes;
    for (const QString& l : linhas) bytes += Codec::paraWin1252(QStringLiteral("IMP ") + l) + "\r\n";
    if (!bytes.isEmpty()) diario_.acrescente(nomeJornal_, bytes);
}

void ECFSimulado::cabecalho(const QString& titulo) {
    const QDateTime a = agora();
    imprima(QStringLiteral("CNPJ:%1 IE:%2").arg(FormateCPFCNPJ(e_.CNPJ), e_.IE));
    imprima(linha(a.toString("dd/MM/yyyy hh:mm:ss"), "COO:" + IntToStrZeros(6, e_.COO)));
    imprima(CentralizeTexto(titulo, Largura));
}

// --- Coupon -------------------------------------------------------------------------------------

StatusECF ECFSimulado::abreCupom(const QString& documento, const QString& nome, const QString& endereco) {
    StatusECF s;
    if (!comeceDocumento(true, s)) return s;
    ++e_.CCF;
    e_.Documento = DocumentoECF::Cupom;
    e_.CupomDocumento = documento.trimmed();
    e_.CupomNome = nome.trimmed();
    e_.CupomEndereco = endereco.trimmed();
    e_.Itens.clear();
    e_.Pagamentos.clear();
    e_.Ajuste = Valor();
    e_.UltimoCupomCancelavel = false;
    cabecalho("CUPOM FISCAL");
    imprima(linha("CCF:" + IntToStrZeros(6, e_.CCF), QString()));
    if (!e_.CupomDocumento.isEmpty()) imprima("CPF/CNPJ consumidor: " + e_.CupomDocumento);
    if (!e_.CupomNome.isEmpty()) imprima("NOME: " + e_.CupomNome);
    if (!e_.CupomEndereco.isEmpty()) imprima("END: " + e_.CupomEndereco);
    imprima("ITEM CODIGO DESCRICAO QTD x UNIT ST VALOR(R$)");
    return ok();
}

Valor ECFSimulado::totalItem(Valor quantidade, Valor preco) const {
    const Valor bruto = quantidade.vezes(preco);
    return e_.Truncamento ? bruto.corte(2) : ArredondeValor(2, bruto);
}

StatusECF ECFSimulado::vendaItem(ItemECFSimulado item, bool descontoPercentual) {
    if (e_.Documento != DocumentoECF::Cupom) return recuse(RecusaECF::NaoExecutado);
    StatusECF s;
    if (semPapel(s)) return s;
    const QString aliquota = item.aliquota.trimmed().toUpper();
    if (aliquota != "FF" && aliquota != "II" && aliquota != "NN") {
        bool numero = false;
        const int indice = aliquota.toInt(&numero);
        if (!numero || indice < 1 || indice > e_.Aliquotas.size()) return recuse(RecusaECF::AliquotaNaoProgramada);
    }
    if (item.quantidade.bruto() <= 0 || item.preco.bruto() <= 0 || item.desconto.bruto() < 0 ||
        item.acrescimo.bruto() < 0)
        return recuse(RecusaECF::TipoParametro);
    item.aliquota = aliquota;
    item.total = totalItem(item.quantidade, item.preco);
    if (descontoPercentual) item.desconto = ArredondeValor(2, item.total.vezes(item.desconto).divididoPor(Valor::deInteiro(100)));
    if (item.desconto >= item.total && item.desconto.bruto() > 0) return recuse(RecusaECF::TipoParametro);
    if (item.unidade.trimmed().isEmpty()) item.unidade = e_.Unidade;
    registreVenda(item);
    QStringList impressas{
        QStringLiteral("%1 %2 %3").arg(IntToStrZeros(3, e_.Itens.size()), item.codigo, item.descricao).left(Largura),
        linha(ValorToTextoMin3Dec(item.quantidade) + ' ' + item.unidade.trimmed() + " x " +
                  ValorToTextoMin3Dec(item.preco) + ' ' + aliquota,
              dinheiro(item.total))};
    if (item.desconto.bruto() > 0) impressas << linha("  desconto", '-' + dinheiro(item.desconto));
    if (item.acrescimo.bruto() > 0) impressas << linha("  acrescimo", '+' + dinheiro(item.acrescimo));
    imprima(impressas);
    // The item's record alone, unless the state must be written whole.
    if (anoteVenda(e_.Itens.last())) return sucesso();
    return ok();
}

void ECFSimulado::registreVenda(const ItemECFSimulado& item) {
    e_.Itens << item;
    e_.GrandeTotal += item.total;
    e_.VendaBruta += item.total;
    e_.Descontos += item.desconto;
    e_.Acrescimos += item.acrescimo;
    totalizador(item.aliquota) += item.totalizado();
}

Valor& ECFSimulado::totalizador(const QString& aliquota) {
    if (aliquota == "FF") return e_.TotalSubstituicao;
    if (aliquota == "II") return e_.TotalIsencao;
    if (aliquota == "NN") return e_.TotalNaoIncidencia;
    return e_.Aliquotas[aliquota.toInt() - 1].totalDia;
}

void ECFSimulado::estorneItem(ItemECFSimulado& item) {
    if (item.cancelado) return;
    totalizador(item.aliquota) -= item.totalizado();
    e_.Cancelamentos += item.total;
    e_.Descontos -= item.desconto;
    e_.Acrescimos -= item.acrescimo;
    if (item.rateio.bruto() < 0) e_.Descontos += item.rateio;
    else e_.Acrescimos -= item.rateio;
    item.cancelado = true;
}

void ECFSimulado::ratee(Valor ajuste) {
    for (ItemECFSimulado& i : e_.Itens) i.rateio = Valor();
    if (ajuste.zero()) return;
    QList<int> elegiveis;
    __int128 peso = 0;
    for (int i = 0; i < e_.Itens.size(); ++i)
        if (!e_.Itens[i].cancelado && e_.Itens[i].liquido().bruto() > 0) {
            elegiveis << i;
            peso += e_.Itens[i].liquido().bruto();
        }
    if (elegiveis.isEmpty()) {
        for (int i = 0; i < e_.Itens.size() && elegiveis.isEmpty(); ++i)
            if (!e_.Itens[i].cancelado) elegiveis << i;
        if (elegiveis.isEmpty()) return;
        peso = 0;
    }
    const int64_t bruto = ajuste.bruto() < 0 ? -ajuste.bruto() : ajuste.bruto();
    const int64_t centavos = bruto / 100, resto = bruto % 100;
    QList<int64_t> cotas(e_.Itens.size()), sobras(e_.Itens.size());
    int64_t distribuido = 0;
    if (peso > 0) {
        for (int i : elegiveis) {
            const __int128 p = __int128(centavos) * e_.Itens[i].liquido().bruto();
            cotas[i] = int64_t(p / peso);
            sobras[i] = int64_t(p % peso);
            distribuido += cotas[i];
        }
    }
    std::stable_sort(elegiveis.begin(), elegiveis.end(), [&](int a, int b) {
        if (sobras[a] != sobras[b]) return sobras[a] > sobras[b];
        if (e_.Itens[a].liquido() != e_.Itens[b].liquido()) return e_.Itens[a].liquido() > e_.Itens[b].liquido();
        return a < b;
    });
    for (int64_t k = 0; k < centavos - distribuido; ++k) ++cotas[elegiveis[int(k % elegiveis.size())]];
    const int64_t sinal = ajuste.bruto() < 0 ? -1 : 1;
    for (int i : elegiveis) e_.Itens[i].rateio = Valor::deBruto(sinal * cotas[i] * 100);
    e_.Itens[elegiveis.first()].rateio += Valor::deBruto(sinal * resto);
    for (const ItemECFSimulado& i : e_.Itens) totalizador(i.aliquota) += i.rateio;
}

StatusECF ECFSimulado::cancelaItem(int numero) {
    if (e_.Documento != DocumentoECF::Cupom) return recuse(RecusaECF::NaoExecutado);
    if (numero < 1 || numero > e_.Itens.size() || e_.Itens[numero - 1].cancelado)
        return recuse(RecusaECF::CancelamentoNaoPermitido);
    StatusECF s;
    if (semPapel(s)) return s;
    ItemECFSimulado& item = e_.Itens[numero - 1];
    estorneItem(item);
    imprima(linha("CANCELAMENTO ITEM " + IntToStrZeros(3, numero), '-' + dinheiro(item.total)));
    return ok();
}

StatusECF ECFSimulado::cancelaItemAnterior() {
    if (e_.Documento != DocumentoECF::Cupom || e_.Itens.isEmpty()) return recuse(RecusaECF::NaoExecutado);
    return cancelaItem(int(e_.Itens.size()));
}

StatusECF ECFSimulado::descontoItem(int numero, Valor desconto) {
    if (e_.Documento != DocumentoECF::Cupom) return recuse(RecusaECF::NaoExecutado);
    if (numero < 1 || numero > e_.Itens.size() || e_.Itens[numero - 1].cancelado)
        return recuse(RecusaECF::NaoExecutado);
    ItemECFSimulado& item = e_.Itens[numero - 1];
    if (desconto.bruto() <= 0 || item.desconto + desconto >= item.total) return recuse(RecusaECF::TipoParametro);
    item.desconto += desconto;
    e_.Descontos += desconto;
    totalizador(item.aliquota) -= desconto;
    imprima(linha("desconto item " + IntToStrZeros(3, numero), '-' + dinheiro(desconto)));
    return ok();
}

StatusECF ECFSimulado::acrescimoItem(int numero, Valor acrescimo) {
    if (e_.Documento != DocumentoECF::Cupom) return recuse(RecusaECF::NaoExecutado);
    if (numero < 1 || numero > e_.Itens.size() || e_.Itens[numero - 1].cancelado)
        return recuse(RecusaECF::NaoExecutado);
    if (acrescimo.bruto() <= 0) return recuse(RecusaECF::TipoParametro);
    ItemECFSimulado& item = e_.Itens[numero - 1];
    item.acrescimo += acrescimo;
    e_.Acrescimos += acrescimo;
    totalizador(item.aliquota) += acrescimo;
    imprima(linha("acrescimo item " + IntToStrZeros(3, numero), '+' + dinheiro(acrescimo)));
    return ok();
}

Valor ECFSimulado::subtotal() const {
    Valor total;
    for (const ItemECFSimulado& i : e_.Itens) total += i.liquido();
    return total;
}

StatusECF ECFSimulado::iniciaFechamento(Valor ajuste) {
    if (e_.Documento != DocumentoECF::Cupom) return recuse(RecusaECF::NaoExecutado);
    const Valor total = subtotal() + ajuste;
    bool algum = false;
    for (const ItemECFSimulado& i : e_.Itens) algum = algum || !i.cancelado;
    if (!algum) return recuse(RecusaECF::NaoExecutado);
    if (total.bruto() <= 0) return recuse(RecusaECF::TipoParametro);
    StatusECF s;
    if (semPapel(s)) return s;
    e_.Ajuste = ajuste;
    if (ajuste.bruto() < 0) e_.Descontos -= ajuste;
    if (ajuste.bruto() > 0) e_.Acrescimos += ajuste;
    // The tax totalizers take the adjustment item by item, as the coupon's cancellation takes it back.
    ratee(ajuste);
    e_.Documento = DocumentoECF::Pagamento;
    imprima(linha("SUBTOTAL R$", dinheiro(subtotal())));
    if (ajuste.bruto() < 0) imprima(linha("DESCONTO R$", dinheiro(ajuste)));
    if (ajuste.bruto() > 0) imprima(linha("ACRESCIMO R$", '+' + dinheiro(ajuste)));
    imprima(linha("TOTAL R$", dinheiro(total)));
    return ok();
}

int ECFSimulado::formaPagamento(const QString& nome) const {
    const QString chave = chaveNome(nome);
    for (int i = 0; i < e_.FormasPagamento.size(); ++i)
        if (!chave.isEmpty() && chaveNome(e_.FormasPagamento[i].nome) == chave) return i;
    return -1;
}

StatusECF ECFSimulado::efetuaPagamento(const QString& forma, Valor valor) {
    if (e_.Documento != DocumentoECF::Pagamento) return recuse(RecusaECF::NaoExecutado);
    const int indice = formaPagamento(forma);
    if (indice < 0) return recuse(RecusaECF::FormaNaoProgramada);
    if (valor.bruto() <= 0) return recuse(RecusaECF::TipoParametro);
    Valor pago;
    for (const PagamentoECFSimulado& p : e_.Pagamentos) pago += p.valor;
    if (pago >= subtotal() + e_.Ajuste) return recuse(RecusaECF::NaoExecutado);
    StatusECF s;
    if (semPapel(s)) return s;
    e_.Pagamentos << PagamentoECFSimulado{e_.FormasPagamento[indice].nome, valor};
    e_.FormasPagamento[indice].totalDia += valor;
    imprima(linha(e_.FormasPagamento[indice].nome, dinheiro(valor)));
    return ok();
}

StatusECF ECFSimulado::terminaFechamento(const QString& mensagem) {
    if (e_.Documento != DocumentoECF::Pagamento) return recuse(RecusaECF::NaoExecutado);
    const Valor total = subtotal() + e_.Ajuste;
    Valor pago;
    for (const PagamentoECFSimulado& p : e_.Pagamentos) pago += p.valor;
    if (pago < total) return recuse(RecusaECF::NaoExecutado);
    StatusECF s;
    if (semPapel(s)) return s;
    const Valor troco = pago - total;
    if (troco.bruto() > 0) {
        imprima(linha("TROCO R$", dinheiro(troco)));
        const int ultima = formaPagamento(e_.Pagamentos.last().forma);
        if (ultima >= 0) e_.FormasPagamento[ultima].totalDia -= troco;
    }
    // A message line wider than the paper goes on in the next line, as the printer does.
    for (const QString& l : linhasDoTexto(mensagem))
        if (!l.trimmed().isEmpty())
            for (qsizetype i = 0; i < l.size(); i += Largura) imprima(l.mid(i, Largura));
    imprima(linha(e_.NumeroSerie, agora().toString("dd/MM/yyyy hh:mm:ss")));
    e_.Documento = DocumentoECF::Livre;
    e_.UltimoCupomCancelavel = true;
    e_.PagamentosUltimoCupom = e_.Pagamentos;
    e_.COOUltimoCupom = e_.COO;
    e_.TotalUltimoCupom = total;
    return ok();
}

StatusECF ECFSimulado::fechaCupom(const QString& forma, Valor ajuste, Valor pago, const QString& mensagem) {
    if (e_.Documento != DocumentoECF::Cupom) return recuse(RecusaECF::NaoExecutado);
    StatusECF s = iniciaFechamento(ajuste);
    if (!s.executado()) return s;
    const QString usada = formaPagamento(forma) >= 0 ? forma : e_.FormasPagamento.first().nome;
    const Valor total = subtotal() + e_.Ajuste;
    s = efetuaPagamento(usada, pago.bruto() > 0 ? pago : total);
    if (!s.executado()) return s;
    return terminaFechamento(mensagem);
}

StatusECF ECFSimulado::cancelaCupom() {
    StatusECF s;
    if (semPapel(s)) return s;
    if (e_.Documento == DocumentoECF::Cupom || e_.Documento == DocumentoECF::Pagamento) {
        Valor total;
        for (ItemECFSimulado& i : e_.Itens) {
            if (!i.cancelado) total += i.total;
            estorneItem(i);
        }
        // Nothing was given back yet: the lines paid so far leave their forms as they came.
        for (const PagamentoECFSimulado& p : e_.Pagamentos) {
            const int f = formaPagamento(p.forma);
            if (f >= 0) e_.FormasPagamento[f].totalDia -= p.valor;
        }
        const int32_t cancelado = e_.COO;
        e_.Documento = DocumentoECF::Livre;
        ++e_.COO;
        cabecalho("CUPOM FISCAL CANCELADO");
        imprima(linha("COO DO CUPOM CANCELADO:", IntToStrZeros(6, cancelado)));
        imprima(linha("VALOR CANCELADO R$", dinheiro(total)));
        return ok();
    }
    if (e_.Documento != DocumentoECF::Livre || !e_.UltimoCupomCancelavel)
        return recuse(RecusaECF::CancelamentoNaoPermitido);
    // The last coupon's items are still the printer's: each leaves its totalizer.
    for (ItemECFSimulado& i : e_.Itens) estorneItem(i);
    // The change left the last line's form at the closing: the forms give back what they kept.
    Valor pago;
    for (const PagamentoECFSimulado& p : e_.PagamentosUltimoCupom) {
        pago += p.valor;
        const int f = formaPagamento(p.forma);
        if (f >= 0) e_.FormasPagamento[f].totalDia -= p.valor;
    }
    const Valor troco = pago - e_.TotalUltimoCupom;
    if (troco.bruto() > 0 && !e_.PagamentosUltimoCupom.isEmpty()) {
        const int f = formaPagamento(e_.PagamentosUltimoCupom.last().forma);
        if (f >= 0) e_.FormasPagamento[f].totalDia += troco;
    }
    e_.UltimoCupomCancelavel = false;
    ++e_.COO;
    cabecalho("CUPOM FISCAL CANCELADO");
    imprima(linha("COO DO CUPOM CANCELADO:", IntToStrZeros(6, e_.COOUltimoCupom)));
    imprima(linha("VALOR CANCELADO R$", dinheiro(e_.TotalUltimoCupom)));
    return ok();
}

// --- Day ----------------------------------------------------------------------------------------

QStringList ECFSimulado::linhasLeituraX() const {
    QStringList l;
    l << linha("VENDA BRUTA DIARIA", dinheiro(e_.VendaBruta))
      << linha("CANCELAMENTOS", dinheiro(e_.Cancelamentos)) << linha("DESCONTOS", dinheiro(e_.Descontos))
      << linha("ACRESCIMOS", dinheiro(e_.Acrescimos));
    for (int i = 0; i < e_.Aliquotas.size(); ++i)
        l << linha(IntToStrZeros(2, i + 1) + (e_.Aliquotas[i].iss ? " S " : " T ") +
                       ValorToTexto(e_.Aliquotas[i].taxa) + '%',
                   dinheiro(e_.Aliquotas[i].totalDia));
    l << linha("SUBSTITUICAO TRIBUTARIA", dinheiro(e_.TotalSubstituicao))
      << linha("ISENCAO", dinheiro(e_.TotalIsencao)) << linha("NAO INCIDENCIA", dinheiro(e_.TotalNaoIncidencia));
    for (const TotalizadorECFSimulado& f : e_.FormasPagamento) l << linha(f.nome, dinheiro(f.totalDia));
    l << linha("SANGRIA", dinheiro(e_.Sangrias)) << linha("SUPRIMENTO", dinheiro(e_.Suprimentos));
    l << linha("GRANDE TOTAL", dinheiro(e_.GrandeTotal))
      << QStringLiteral("COO:%1 CCF:%2 GNF:%3 GRG:%4 CDC:%5 CRZ:%6")
             .arg(IntToStrZeros(6, e_.COO), IntToStrZeros(6, e_.CCF), IntToStrZeros(6, e_.GNF),
                  IntToStrZeros(6, e_.GRG), IntToStrZeros(4, e_.CDC), IntToStrZeros(4, e_.CRZ));
    return l;
}

StatusECF ECFSimulado::leituraX(QStringList* linhas) {
    if (e_.Documento != DocumentoECF::Livre) return recuse(RecusaECF::DocumentoAberto);
    if (linhas) {
        // Taken to the serial line instead of the paper.
        *linhas = QStringList{CentralizeTexto("LEITURA X", Largura)} + linhasLeituraX();
        return sucesso();
    }
    StatusECF s;
    if (semPapel(s)) return s;
    ++e_.COO;
    ++e_.GNF;
    cabecalho("LEITURA X");
    imprima(linhasLeituraX());
    return ok();
}

StatusECF ECFSimulado::reducaoZ() {
    if (e_.Documento != DocumentoECF::Livre) return recuse(RecusaECF::DocumentoAberto);
    if (reducaoZFeitaHoje()) {
        jornal("RECUSA", "REDUCAO Z JA EMITIDA NO DIA");
        return recuse(RecusaECF::NaoExecutado);
    }
    if (memoriaFiscalLotada()) return recuse(RecusaECF::MemoriaLotada);
    StatusECF s;
    if (semPapel(s)) return s;
    ++e_.COO;
    ++e_.CRZ;
    const QDate movimento = e_.DataMovimento.isValid() ? e_.DataMovimento : agora().date();
    QString tributos, parciais;
    for (int i = 0; i < MaxAliquotas; ++i) {
        tributos += i < e_.Aliquotas.size() ? digitos(e_.Aliquotas[i].taxa, 4) : QStringLiteral("0000");
        parciais += i < e_.Aliquotas.size() ? digitos(e_.Aliquotas[i].totalDia, 14) : QString(14, '0');
    }
    parciais += digitos(e_.TotalSubstituicao, 14) + digitos(e_.TotalIsencao, 14) + digitos(e_.TotalNaoIncidencia, 14);
    QString naoFiscais, contadores;
    for (int i = 0; i < 9; ++i) {
        naoFiscais += i < e_.NaoFiscais.size() ? digitos(e_.NaoFiscais[i].totalDia, 14) : QString(14, '0');
        contadores += i < e_.NaoFiscais.size() ? IntToStrZeros(4, e_.NaoFiscais[i].contador) : QStringLiteral("0000");
    }
    e_.UltimaReducao = QStringList{
        QStringLiteral("01"), digitos(e_.GrandeTotal, 18), digitos(e_.Cancelamentos, 14),
        digitos(e_.Descontos, 14), tributos.leftJustified(64, '0'), parciais,
        digitos(e_.Sangrias, 14), digitos(e_.Suprimentos, 14), naoFiscais, contadores,
        IntToStrZeros(6, e_.COO), IntToStrZeros(6, e_.GNF), IntToStrZeros(2, e_.Aliquotas.size()),
        movimento.toString("ddMMyy"), digitos(e_.Acrescimos, 14), QString(14, '0')};
    cabecalho("REDUCAO Z");
    imprima("MOVIMENTO DO DIA: " + movimento.toString("dd/MM/yyyy"));
    imprima(linhasLeituraX());
    e_.MemoriaFiscal << ReducaoMFSimulada{movimento, agora().date(), e_.CRZ, e_.COO, e_.GrandeTotal, e_.VendaBruta};
    const int restam = e_.CapacidadeMemoriaFiscal - e_.CRZ;
    if (restam <= 30) imprima(QStringLiteral("ATENCAO: MEMORIA FISCAL - RESTAM %1 REDUCOES").arg(restam));
    zereDia();
    e_.DataUltimaReducao = agora().date();
    e_.HoraUltimaReducao = agora().toString("hhmmss");
    e_.DataMovimento = QDate();
    e_.UltimoCupomCancelavel = false;
    return ok();
}

void ECFSimulado::zereDia() {
    e_.VendaBruta = e_.Cancelamentos = e_.Descontos = e_.Acrescimos = Valor();
    e_.Sangrias = e_.Suprimentos = Valor();
    e_.TotalSubstituicao = e_.TotalIsencao = e_.TotalNaoIncidencia = Valor();
    for (AliquotaECFSimulada& a : e_.Aliquotas) a.totalDia = Valor();
    for (TotalizadorECFSimulado& f : e_.FormasPagamento) f.totalDia = Valor();
    for (TotalizadorECFSimulado& t : e_.NaoFiscais) {
        t.totalDia = Valor();
        t.contador = 0;
    }
}

StatusECF ECFSimulado::aberturaDoDia(Valor valor, const QString& forma) {
    StatusECF s = leituraX();
    if (!s.executado()) return s;
    if (valor.bruto() > 0) return suprimento(valor, forma);
    return s;
}

// --- Programming --------------------------------------------------------------------------------

StatusECF ECFSimulado::programaAliquota(Valor taxa, bool iss) {
    if (e_.Documento != DocumentoECF::Livre) return recuse(RecusaECF::DocumentoAberto);
    if (taxa.bruto() <= 0 || taxa >= Valor::deInteiro(100)) return recuse(RecusaECF::TipoParametro);
    if (e_.Aliquotas.size() >= MaxAliquotas) return recuse(RecusaECF::AliquotasLotadas);
    e_.Aliquotas << AliquotaECFSimulada{taxa.corte(2), iss, {}};
    jornal("PROG", QStringLiteral("ALIQUOTA %1 %2%3").arg(IntToStrZeros(2, e_.Aliquotas.size()), iss ? "S" : "T", ValorToTexto(taxa)));
    return ok();
}

StatusECF ECFSimulado::programaFormaPagamento(const QString& nome) {
    if (nome.trimmed().isEmpty()) return recuse(RecusaECF::TipoParametro);
    if (formaPagamento(nome) >= 0) return sucesso();
    if (e_.FormasPagamento.size() >= MaxFormas) return recuse(RecusaECF::NaoExecutado);
    e_.FormasPagamento << TotalizadorECFSimulado{nome.trimmed().left(16), {}, 0};
    jornal("PROG", "FORMA DE PAGAMENTO " + nome.trimmed().left(16));
    return ok();
}

StatusECF ECFSimulado::programaDepartamento(int numero, const QString& nome) {
    if (numero < 1 || numero > 20) return recuse(RecusaECF::TipoParametro);
    while (e_.Departamentos.size() < numero) e_.Departamentos << QString();
    e_.Departamentos[numero - 1] = nome.trimmed();
    return ok();
}

StatusECF ECFSimulado::programaUnidade(const QString& unidade) {
    e_.Unidade = unidade.trimmed().left(2);
    return ok();
}

StatusECF ECFSimulado::programaMoeda(const QString& moeda) {
    if (moeda.isEmpty() || moeda.size() > 2) return recuse(RecusaECF::TipoParametro);
    e_.Moeda = moeda;
    return ok();
}

StatusECF ECFSimulado::programaLinhasEntreCupons(int linhas) {
    if (linhas < 0 || linhas > 99) return recuse(RecusaECF::TipoParametro);
    e_.LinhasEntreCupons = linhas;
    return ok();
}

StatusECF ECFSimulado::programaHorarioVerao() {
    if (e_.Documento != DocumentoECF::Livre) return recuse(RecusaECF::DocumentoAberto);
    e_.HorarioVerao = !e_.HorarioVerao;
    jornal("PROG", e_.HorarioVerao ? "HORARIO DE VERAO LIGADO" : "HORARIO DE VERAO DESLIGADO");
    return ok();
}

StatusECF ECFSimulado::programaTruncamento(bool truncar) {
    if (e_.Documento != DocumentoECF::Livre) return recuse(RecusaECF::DocumentoAberto);
    // A day's items are all worked out one way: the setting changes only before its first sale.
    if (e_.VendaBruta.bruto() > 0 && truncar != e_.Truncamento) {
        jornal("RECUSA", "ARREDONDAMENTO: DIA COM VENDAS");
        return recuse(RecusaECF::NaoExecutado);
    }
    e_.Truncamento = truncar;
    return ok();
}

StatusECF ECFSimulado::programaIdAplicativo(const QString& texto) {
    e_.IdAplicativo = texto.left(84);
    return ok();
}

StatusECF ECFSimulado::nomeiaRelatorio(int indice, const QString& nome) {
    if (indice < 1 || indice > MaxRelatorios || nome.trimmed().isEmpty()) return recuse(RecusaECF::TipoParametro);
    while (e_.Relatorios.size() < indice) e_.Relatorios << TotalizadorECFSimulado();
    e_.Relatorios[indice - 1].nome = nome.trimmed().left(15);
    return ok();
}

StatusECF ECFSimulado::nomeiaTotalizadorNaoFiscal(int indice, const QString& nome) {
    if (indice < 1 || indice > MaxNaoFiscais || nome.trimmed().isEmpty()) return recuse(RecusaECF::TipoParametro);
    while (e_.NaoFiscais.size() < indice) e_.NaoFiscais << TotalizadorECFSimulado();
    e_.NaoFiscais[indice - 1].nome = nome.trimmed().left(19);
    return ok();
}

StatusECF ECFSimulado::reseta() { return sucesso(); }

// --- Non-fiscal documents -----------------------------------------------------------------------

StatusECF ECFSimulado::sangria(Valor valor) {
    if (valor.bruto() <= 0) return recuse(RecusaECF::TipoParametro);
    StatusECF s;
    if (!comeceDocumento(false, s)) return s;
    ++e_.GNF;
    e_.Sangrias += valor;
    cabecalho("COMPROVANTE NAO FISCAL");
    imprima(linha("SANGRIA", dinheiro(valor)));
    return ok();
}

StatusECF ECFSimulado::suprimento(Valor valor, const QString& forma) {
    if (valor.bruto() <= 0) return recuse(RecusaECF::TipoParametro);
    StatusECF s;
    if (!comeceDocumento(false, s)) return s;
    ++e_.GNF;
    e_.Suprimentos += valor;
    cabecalho("COMPROVANTE NAO FISCAL");
    imprima(linha("SUPRIMENTO", dinheiro(valor)));
    imprima(linha(forma.trimmed().isEmpty() ? QStringLiteral("Dinheiro") : forma.trimmed(), dinheiro(valor)));
    return ok();
}

StatusECF ECFSimulado::recebimentoNaoFiscal(int indice, Valor valor, const QString& forma) {
    if (indice < 1 || indice > e_.NaoFiscais.size() || e_.NaoFiscais[indice - 1].nome.isEmpty())
        return recuse(RecusaECF::TotalizadorNaoProgramado);
    if (formaPagamento(forma) < 0) return recuse(RecusaECF::FormaNaoProgramada);
    if (valor.bruto() <= 0) return recuse(RecusaECF::TipoParametro);
    StatusECF s;
    if (!comeceDocumento(false, s)) return s;
    ++e_.GNF;
    TotalizadorECFSimulado& t = e_.NaoFiscais[indice - 1];
    t.totalDia += valor;
    ++t.contador;
    e_.FormasPagamento[formaPagamento(forma)].totalDia += valor;
    cabecalho("COMPROVANTE NAO FISCAL");
    imprima(linha(t.nome, dinheiro(valor)));
    imprima(linha(e_.FormasPagamento[formaPagamento(forma)].nome, dinheiro(valor)));
    return ok();
}

StatusECF ECFSimulado::abreRelatorio(int indice) {
    if (indice < 1 || indice > e_.Relatorios.size() || e_.Relatorios[indice - 1].nome.isEmpty())
        return recuse(RecusaECF::TotalizadorNaoProgramado);
    StatusECF s;
    if (!comeceDocumento(false, s)) return s;
    ++e_.GRG;
    ++e_.Relatorios[indice - 1].contador;
    e_.Documento = DocumentoECF::Relatorio;
    cabecalho("RELATORIO GERENCIAL");
    imprima(CentralizeTexto(e_.Relatorios[indice - 1].nome, Largura));
    return ok();
}

StatusECF ECFSimulado::imprimaRelatorio(const QString& texto) {
    if (e_.Documento == DocumentoECF::Livre) {
        const StatusECF s = abreRelatorio(1);
        if (!s.executado()) return s;
    }
    if (e_.Documento != DocumentoECF::Relatorio) return recuse(RecusaECF::DocumentoAberto);
    StatusECF s;
    if (semPapel(s)) return s;
    imprima(linhasDoTexto(texto));
    return sucesso();
}

StatusECF ECFSimulado::fechaRelatorio() {
    if (e_.Documento != DocumentoECF::Relatorio) return recuse(RecusaECF::NaoExecutado);
    e_.Documento = DocumentoECF::Livre;
    imprima(linha(e_.NumeroSerie, agora().toString("dd/MM/yyyy hh:mm:ss")));
    return ok();
}

StatusECF ECFSimulado::abreVinculado(const QString& forma, int coo) {
    if (e_.Documento != DocumentoECF::Livre) return recuse(RecusaECF::DocumentoAberto);
    if (e_.COOUltimoCupom <= 0 || (coo > 0 && coo != e_.COOUltimoCupom)) return recuse(RecusaECF::NaoExecutado);
    int pagamento = -1;
    for (int i = 0; i < e_.PagamentosUltimoCupom.size() && pagamento < 0; ++i)
        if (chaveNome(e_.PagamentosUltimoCupom[i].forma) == chaveNome(forma)) pagamento = i;
    if (pagamento < 0) return recuse(RecusaECF::FormaNaoProgramada);
    StatusECF s;
    if (!comeceDocumento(false, s)) return s;
    ++e_.GNF;
    ++e_.CDC;
    e_.Documento = DocumentoECF::Vinculado;
    e_.UltimoCupomCancelavel = false;
    cabecalho("COMPROVANTE CREDITO OU DEBITO");
    imprima(linha("COO DO CUPOM VINCULADO:", IntToStrZeros(6, e_.COOUltimoCupom)));
    imprima(linha(e_.PagamentosUltimoCupom[pagamento].forma, dinheiro(e_.PagamentosUltimoCupom[pagamento].valor)));
    return ok();
}

StatusECF ECFSimulado::imprimaVinculado(const QString& texto) {
    if (e_.Documento != DocumentoECF::Vinculado) return recuse(RecusaECF::NaoExecutado);
    StatusECF s;
    if (semPapel(s)) return s;
    imprima(linhasDoTexto(texto));
    return sucesso();
}

StatusECF ECFSimulado::fechaVinculado() {
    if (e_.Documento != DocumentoECF::Vinculado) return recuse(RecusaECF::NaoExecutado);
    e_.Documento = DocumentoECF::Livre;
    imprima(linha(e_.NumeroSerie, agora().toString("dd/MM/yyyy hh:mm:ss")));
    return ok();
}

StatusECF ECFSimulado::corte() {
    if (e_.Documento != DocumentoECF::Relatorio && e_.Documento != DocumentoECF::Vinculado)
        return recuse(RecusaECF::NaoExecutado);
    imprima(QStringLiteral("[CORTE]"));
    return sucesso();
}

StatusECF ECFSimulado::codigoBarras(const QString& codigo) {
    if (e_.Documento != DocumentoECF::Relatorio && e_.Documento != DocumentoECF::Vinculado)
        return recuse(RecusaECF::NaoExecutado);
    if (codigo.isEmpty()) return recuse(RecusaECF::TipoParametro);
    imprima("[CODE128 " + codigo + ']');
    return sucesso();
}

StatusECF ECFSimulado::acionaGaveta() {
    jornal("GAVETA", "ABERTA");
    return sucesso();
}
