#include "printers/impnf.h"

#include "common/documentos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "printers/dfe_tipos.h"
#include "printers/impnf_bibliotecas.h"
#include "printers/impnf_escpos.h"

#include <QHash>

namespace {

struct Unidades {
    ImpNF_Bematech bematech;
    ImpNF_Daruma daruma;
    ImpNF_Epson epson;
    ImpNF_Sweda sweda;
    ImpNF_Elgin elgin;
    ImpNF_Tanca tanca;
    ImpNF_Urano urano;
    ImpNF_Control_ID controlId;
    QHash<int, UnidadeImpressoraNF*> porMarca{{miBematech, &bematech}, {miDaruma, &daruma}, {miEpson, &epson},
                                              {miSweda, &sweda},       {miElgin, &elgin},   {miTanca, &tanca},
                                              {miUrano, &urano},       {miWindows, &controlId}};
};

Unidades& unidades() {
    static Unidades u;
    return u;
}

uint8_t marca() { return DFe_MarcaDaImpressora(frmMain().ModeloImpressoraNF) & 0x7F; }

bool temCabecalhoProprio(const QStringList& linhas) {
    const EstadoMain& e = frmMain();
    const QString texto = linhas.join('\n');
    if (texto.contains("DANFE ") || texto.contains("NICO - SAT")) return true;
    if (UpperCaseAcentuado(texto).contains("MESA/COMANDA")) return true;
    const QString inicio = texto.left(200);
    for (const QString& marcaEmpresa : {e.RazaoSocial.left(30), e.NomeFantasia.left(30), FormateCPFCNPJ(ReturnSoDigitos(e.CNPJ))})
        if (!marcaEmpresa.isEmpty() && inicio.contains(marcaEmpresa)) return true;
    if (texto.contains("RECONHECO E PAGAREI A DIVIDA") || texto.contains(QStringLiteral("INFORMAÇÕES SOBRE O CANCELAMENTO")))
        return true;
    return linhas.size() == 1 && linhas.first().contains("@CORTE");
}

QStringList cabecalho() {
    const EstadoMain& e = frmMain();
    const int w = e.ColunasECF;
    QStringList c;
    c << CentralizeTexto(e.NomeFantasia.left(w), w);
    c << CentralizeTexto("CNPJ:" + FormateCPFCNPJ(ReturnSoDigitos(e.CNPJ)) + " IE:" + ReturnSoDigitos(e.InscricaoEstadual), w);
    QString endereco = (e.Logradouro + ' ' + e.Bairro).trimmed() + ", " + e.Cidade + '-' + e.UF;
    while (!endereco.isEmpty()) c << CentralizeTexto(RecorteTexto(endereco, 1, w), w);
    static const char* const dias[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    const QDateTime agora = relogio().agora();
    c << AlinheTextoEsquerda(agora.toString("dd/MM/yy") + " (" + dias[agora.date().dayOfWeek() - 1] + ")", w - 8) +
             agora.toString("HH:mm:ss");
    c << QString(w, '=');
    return c;
}

}  // namespace

void instaleUnidadeImpressoraNF(int m, UnidadeImpressoraNF* unidade) {
    if (unidade) unidades().porMarca.insert(m, unidade);
    else unidades().porMarca.remove(m);
}

namespace ImpNF {

QString RotuloVia(int copia, int largura) {
    return CentralizeTexto(copia % 2 == 1 ? QStringLiteral("Via Consumidor") : QStringLiteral("Via do Estabelecimento"),
                           largura);
}

QString SubstituaVias(const QString& linha, int copia, int largura) {
    QString l = linha;
    SubstituaTexto(l, "@IDVIA", RotuloVia(copia, largura));
    SubstituaTexto(l, "@VIAE", RotuloVia(2, largura));
    SubstituaTexto(l, "@VIAC", RotuloVia(1, largura));
    return l;
}

uint16_t ImprimaLinhas(QStringList& linhas, int copias) {
    EstadoMain& e = frmMain();
    const uint16_t porta = e.PortaImpressoraNF;
    const QString endereco = e.EnderecoImpressoraNF;
    if (e.ImpressaoPDF) return 0;
    if (!temCabecalhoProprio(linhas)) linhas = cabecalho() + linhas;
    // No unit for the brand prints nothing: callers take 0 for printed, so that is no 0.
    uint16_t resultado = 1;
    if (UnidadeImpressoraNF* u = unidades().porMarca.value(marca(), nullptr)) {
        try {
            resultado = u->ImprimaLinhas(linhas, qMax(1, copias));
        } catch (...) {
            e.SystemLog(QStringLiteral("EXCEÇÃO DLL AO ABRIR PORTA COM(%1)").arg(e.PortaImpressoraNF));
            resultado = 1;
        }
    }
    e.PortaImpressoraNF = porta;
    e.EnderecoImpressoraNF = endereco;
    return resultado;
}

uint16_t AcioneGuilhotina() {
    QStringList corte{QStringLiteral("@CORTE")};
    return ImprimaLinhas(corte, 1);
}

void AbraGaveta() {
    if (marca() > miUrano) return;
    if (UnidadeImpressoraNF* u = unidades().porMarca.value(marca(), nullptr)) u->AbraGaveta();
}

uint16_t ReturnColunas() {
    static const uint16_t colunas[] = {67, 57, 56, 56, 64, 64, 64, 64, 56};
    const uint8_t m = marca();
    const uint16_t c = colunas[m <= miPDF ? m : uint8_t(miPDF)];
    frmMain().ColunasECF = c;
    return c;
}

QString ReturnNomeMarca(QString& nome) {
    static const char* const nomes[] = {"BEMATECH", "DARUMA", "EPSON", "SWEDA", "ELGIN",
                                        "TANCA",    "URANO",  "DEFAULT_WIN", "PDF"};
    const uint8_t m = marca();
    nome = frmMain().ImpressaoPDF ? QStringLiteral("PDF") : QString::fromLatin1(nomes[m <= miPDF ? m : uint8_t(miPDF)]);
    return nome;
}

}  // namespace ImpNF
