// A till that records consultations, for the race of two tills on the consultation codes:
// pdv_consulta_filho <station folder> <count>. Waits for "vai" on its input, then records count
// consultations of its own and prints each code taken, one a line, then "fim".
#include "cheques/externa/registros_consulta.h"
#include "common/estado.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    frmMain().definaPastas(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(frmMain().PastaPDV);
    QDir().mkpath(frmMain().PastaDados);
    const int n = std::atoi(argv[2]);
    std::string linha;
    std::getline(std::cin, linha);
    for (int i = 0; i < n; ++i) {
        RegConsultaCheque r;
        r.grave<"DATA">(int32_t(100000 + i));
        r.grave<"CPFCNPJ">(Valor::deInteiro(11144477735));
        int32_t codigo = 0;
        const QString resposta = QStringLiteral("WFP509;00;OK;%1;").arg(QCoreApplication::applicationPid());
        if (RegistreConsulta(r, &resposta, nullptr, codigo) != ResultadoGravacaoConsulta::Ok) {
            std::printf("falhou\n");
            return 1;
        }
        std::printf("%d\n", codigo);
    }
    std::printf("fim\n");
    std::fflush(stdout);
    return 0;
}
